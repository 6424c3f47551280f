#pragma once

#include <cstdint>

#include <array>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/economy/upgrades_controller.hpp"

namespace game {

class Coin;
class TerrainElement;
class PlayerVehicleController;
class PlayerVehicleControler;
class TrackElement;
class TrackManager;

// Lays coin patterns on the road from a fixed pool of coins made when the spawner starts: from
// the run's start event on, one pattern on the traffic's spawn place (the piece three links ahead
// of the player) for every piece the streaming adds, after the traffic of the same piece.
//
// A pattern is drawn among six (three or five coins along one lane, a slant over the traffic
// lanes, slanted pairs, five pairs along a lane, five coins on every traffic lane), mirrored at
// random, and laid only when the pool holds all its coins. Coins come back to the pool when
// picked and when the piece they lie on leaves the road.
class CoinsSpawner : public engine::Component {
 public:
  enum class CoinsPattern { Row3 = 0, Slant = 1, Row5 = 2, PairsSlant = 3, PairsRow = 4, AllLanesRow5 = 5 };
  static constexpr int kPatternCount = 6;
  static constexpr int kFirstMaxCoinsPattern = 3;  // the jet start draws from PairsSlant on
  static constexpr engine::Vector3 kPoolPosition{0.0f, -100.0f, 0.0f};
  static constexpr engine::Vector3 kPairsSlantOffset{0.0f, 0.0f, -3.5f};
  static constexpr engine::Vector3 kPairsRowOffset{-1.5f, 0.0f, 0.0f};
  static constexpr float kMagnetPickedSeconds = 7.0f;

  static CoinsSpawner* Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void EnableCoinsMagnet();
  void DisableCoinsMagnet();
  // Back to the pool: out of `usedCoins`, at the end of `unusedCoins`, hidden.
  void DisableCoin(Coin& coin);
  // Lays one pattern on `track` (the spawn place); nothing without a piece or before the start.
  void NewSpawnCoins(TrackElement* track);
  // The first `count` coins of `unusedCoins`, or null when it holds fewer or one is gone. The
  // list is the spawner's and is overwritten by the next call.
  const std::vector<engine::Ref<Coin>>* GetRandomCoins(int count);
  // {lanes, rows, divisor, coins per position} of a pattern; {0, 0, 1, 1} for another value.
  [[nodiscard]] std::array<int, 4> GetPatternInfo(int pattern) const;
  // A clone of the coin template at `path` under "CoinsInstances", named after the template and
  // `index`; null when the template builds no coin.
  Coin* CreateCoinInstance(const std::string& path, int index);

  // Not called by the run itself.
  void LevelUp();
  void CoinsMagnetPicked();
  [[nodiscard]] static int GetPositionDifferenceMultiplier(CoinsPattern pattern, int laneIndex, int rowIndex);
  // The older layout: on every second call, a coin on every lane point of the piece.
  void SpawnConins(TrackElement* track);

  // Raises `CoinsSetEvent` for a lane-world block (the obstacle manager places its obstacles on
  // it); nothing in the game calls it, a scene may wire it.
  void OnCoinsSetEvent(TerrainElement* element) {
    if (element) CoinsSetEvent.Raise(*element);
  }
  engine::Event<TerrainElement&> CoinsSetEvent{"CoinsSpawner.CoinsSetEvent"};

  void HandleEventTrackAdd(TrackElement& track);
  void HandleEventTrackRemove(TrackElement& obj);
  void HandleEventStartGame() { allowSpawnCoins = true; }
  void HandleEventPowerUpPicked(UpgradesController::UpgradeType obj);
  void HandleeventPowerUpFinished(UpgradesController::UpgradeType obj);

  [[nodiscard]] int CoinsInUse() const { return static_cast<int>(usedCoins.size()); }
  // The player's driving controller and run score for the coins' physics steps, looked up again
  // at most once a second while missing.
  [[nodiscard]] PlayerVehicleController* Player();
  [[nodiscard]] PlayerVehicleControler* Score();
  // The centre of the bike's collider, worked out once per physics step for every coin.
  [[nodiscard]] engine::Vector3 PlayerCenter(const engine::Collider& car);
  // True once PlayerCenter was asked for in this physics step while Score() and Player() both
  // held their targets. Objects go at the end of the frame, so asking for them again within the
  // step searches nothing and finds the same.
  [[nodiscard]] bool PlayerSettledForStep() const {
    return playerKnownAtCenter_ && clock_ && clock_->FixedStepCount() == centerStep_;
  }

  // Settings: coin template paths and clones of each.
  std::vector<std::string> coinsTypes;
  int coinsInstancesCount = 10;
  float magnetDistance = 25.0f;
  int emptySegmentsFromTheBeginning = 0;

  // State.
  engine::Ref<engine::GameObject> coinsFxParent;
  engine::Ref<engine::GameObject> coinsInstancesParent;
  bool maxCoinsLevel = false;
  // Coins per pattern, indexed by `CoinsPattern`.
  std::array<int, kPatternCount> patternsWeight{};
  std::vector<engine::Ref<Coin>> unusedCoins;
  std::vector<engine::Ref<Coin>> usedCoins;
  std::vector<engine::Ref<Coin>> allCoins;
  int lanesCount = 0;
  int patternsCount = 0;
  bool allowSpawnCoins = false;
  int actualLevel = 2;
  int counter = 0;

 private:
  std::int64_t centerStep_ = -1;
  engine::Vector3 center_;
  bool playerKnownAtCenter_ = false;
  const engine::Clock* clock_ = nullptr;  // the engine's, taken on waking
  void Subscribe();
  void InitCoinsInstances();
  void LayCoin(Coin& coin, TrackElement& track, engine::Vector3 position, engine::Quaternion rotation);
  static bool RemoveCoin(std::vector<engine::Ref<Coin>>& list, const Coin& coin);

  static engine::Ref<CoinsSpawner> instance_;

  std::vector<engine::Ref<Coin>> taken_;  // the result of GetRandomCoins
  engine::Ref<TrackManager> track_;
  engine::Ref<PlayerVehicleController> player_;
  engine::Ref<PlayerVehicleControler> score_;
  float playerLookUpTime_ = -1.0f;
  float scoreLookUpTime_ = -1.0f;
  bool subscribed_ = false;
};

}  // namespace game
