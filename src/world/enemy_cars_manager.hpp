#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace game {

class EnemyCarControler;
class PlayerTrackController;
class PlayerVehicleController;
class PowerUpsManagerNew;
class TrackElement;
class TrackManager;

// The traffic pool of a game scene: a fixed set of car copies made when the manager is created,
// handed out in rows onto the piece three links ahead of the player whenever the streaming adds
// a piece, and taken back when their piece is placed again, when they pass behind the player,
// when a newer car lands on them, when the crash that held them ends, when they run off the
// road, and (off the road only) when the nitro boost starts.
//
// Placing, per added piece (traffic first, from the first piece of the scene on):
// - refusals: level 1 after its sixth car; the nitro boost; more cars out than `maxEnemyNumber`;
//   every `howManyTrackToSpawn`-th notification; the spawner switched off; pieces still to leave
//   empty (the first one on every fifth level);
// - the count: `enemyNumberSpawnOnTrack`, reduced for fast bikes and clamped to [2, levels max]
//   outside free ride, at most nine; level 1 follows a script of six cars;
// - each car: the next car type in turn, a lane of the row (one car per lane), progress 0.2,
//   0.45 or 0.7 by row, a speed drawn between the tuning's bounds, half of it when oncoming.
//
// Every list is sized when the pool is built; placing and returning only move, switch on and
// switch off existing objects.
class EnemyCarsManager : public engine::Component {
 public:
  static constexpr int kMaxCarsPerPiece = 9;
  static constexpr int kMinCarsPerPiece = 2;
  static constexpr int kSpawnPlaceLinks = 3;
  static constexpr int kFirstLevelCars = 6;
  // Level 1: cars asked by the first three notifications, then lane and progress per car.
  static constexpr std::array<int, 3> kFirstLevelCounts{2, 3, 1};
  static constexpr std::array<int, kFirstLevelCars> kFirstLevelLanes{2, 2, 1, 1, 2, 1};
  static constexpr std::array<float, kFirstLevelCars> kFirstLevelProgress{0.1f, 0.7f, 0.1f, 1.0f, 0.4f, 1.0f};
  static constexpr float kFirstLevelSpeedShare = 0.6f;
  static constexpr std::array<float, 3> kRowProgress{0.2f, 0.45f, 0.7f};
  // Parking: random integer points with negative coordinates, clear of other cars.
  static constexpr int kParkingMin = -20000;
  static constexpr int kParkingMaxX = -300;
  static constexpr int kParkingMaxYZ = 0;
  static constexpr engine::Vector3 kParkingHalfExtents{1.5f, 4.0f, 4.0f};
  static constexpr int kParkingDraws = 64;

  EnemyCarsManager();

  static EnemyCarsManager* Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Returns the car to the pool through `DisableVehicle`.
  void DisableEnemy(EnemyCarControler* enemy);
  // The same for the car on the collider's object or its parents.
  void DisableEnemy(engine::Collider* enemy);
  // The same for the car on the mover's object.
  void DisableEnemy(PlayerTrackController* enemy);
  // The pool return: off the road, back in the lists, `eventEnemyVehicleDisabled` raised;
  // nothing while a crash holds the car (`dontDestroy`).
  void DisableVehicle(EnemyCarControler* enemy);

  // The piece three links ahead of the player's current piece, or null.
  [[nodiscard]] TrackElement* GetSpawnPlace() const;
  // Hands out the first available car of a type, or null.
  EnemyCarControler* GetEnemyVehicleOfType(int type);
  // Moves a random object of `listEnemysNotUsed` to `listEnemysUsed`; null when there is none.
  engine::GameObject* GetEnemyVehicle();
  // Cars wanted on a piece outside free ride: fewer for fast bikes, clamped to [2, levels max].
  [[nodiscard]] int CalculateEnemiesAmountOnTrackElement() const;
  // Level 1 after its sixth car: no more traffic in this scene.
  [[nodiscard]] bool FirstLevelConditions() const;
  // The lanes of a new row: 1 to `Conf::numberLanes`.
  void PrepareLanes();

  void HandleTrackAdd(TrackElement& track);
  void HandleEventTrackRemove(TrackElement& removeTrack);
  void HandleEventStartGame() { startGame = true; }
  void HandleEventEndGame(GameplayController::EndGameType) { startGame = false; }
  void HandleEventPowerUpPicked(UpgradesController::UpgradeType type);

  // Cars handed out (in `listEnemysUsed`), and cars of the pool in all.
  [[nodiscard]] int CarsInUse() const { return static_cast<int>(listEnemysUsed.size()); }
  [[nodiscard]] int PoolSize() const { return static_cast<int>(listEnemyVehiclesAll.size()); }

  // Raised by `DisableVehicle` with the returned car.
  static inline engine::Event<EnemyCarControler&> eventEnemyVehicleDisabled{"eventEnemyVehicleDisabled"};

  // Settings: template paths of the car types and copies of each.
  std::vector<std::string> prefsEnemyCars;
  std::vector<int> enemysInstancesCount;
  bool turnOnSpawner = true;

  // State.
  bool startGame = false;
  engine::Ref<PlayerVehicleController> playerVehicle;
  std::vector<int> listLanesToUse;
  std::vector<engine::Ref<engine::GameObject>> listEnemysUsed;
  std::vector<engine::Ref<engine::GameObject>> listEnemysNotUsed;
  std::vector<engine::Ref<EnemyCarControler>> listEnemyVehiclesAll;
  std::vector<std::vector<engine::Ref<EnemyCarControler>>> enemiesAvailableOfType;
  engine::Ref<engine::GameObject> vehiclesParent;
  int groupIterator = 0;
  int enemiesOnTrack = 0;
  int spawnedEnemyVehiclesCounter = 0;
  int spawnedEnemyVehiclesCounterInRow = 0;
  int rows = 0;
  int spawnNumber = 0;
  int emptyElements = 0;
  int totalCount = 0;

 private:
  void Subscribe();
  void CreatePool();
  engine::Vector3 ParkingPoint() const;
  void SpawnEnemies(TrackElement& newTrackSpawned);
  // `howManyTrackToSpawn` and `numberEnemyinRow`, read as 1 (logged once) below 1, where they
  // would divide by zero.
  [[nodiscard]] int EveryNthTrack();
  [[nodiscard]] int CarsPerRow();
  static void RemoveObject(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject& object);

  static engine::Ref<EnemyCarsManager> instance_;

  engine::Ref<TrackManager> track_;
  engine::Ref<GameplayController> gameplay_;
  engine::Ref<PowerUpsManagerNew> powerUps_;
  bool tuningWarningLogged_ = false;
};

}  // namespace game
