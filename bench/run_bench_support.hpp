#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/boards/game_boards.hpp"
#include "content/scenes/game_scenes.hpp"
#include "content/track/track_templates.hpp"
#include "content/vehicles/bike_templates.hpp"
#include "content/world/world_templates.hpp"
#include "engine/engine.hpp"
#include "tests/support/game_statics.hpp"
#include "engine/physics/physics.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/foundation/pool/object_pool_manager.hpp"
#include "src/foundation/scenes/scene_type.hpp"
#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/presentation/bike_animations.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/enemy_cars_manager.hpp"
#include "src/world/police.hpp"

namespace run_bench {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

inline void ResetRunStatics() { testing_support::ResetGameStatics(); }

struct RunOptions {
  int level = 10;
  // Multiplies the level's traffic limits (cars per piece and cars out at once).
  int trafficScale = 1;
  std::uint64_t randomSeed = 1;
};

// One level run on its own engine (in-memory settings store), set up as the level screen hands a
// level over: the level's traffic limits and side lanes, the two-way mode, the level's game scene
// (five levels per scene). A simple driver holds the throttle and releases it around what blocks
// its way.
class BenchRun {
 public:
  explicit BenchRun(const RunOptions& options) {
    ResetRunStatics();
    engine::EngineOptions engineOptions;
    engineOptions.settings = std::make_unique<engine::MemorySettingsStore>();
    engineOptions.randomSeed = options.randomSeed;
    engine_ = std::make_unique<engine::Engine>(std::move(engineOptions));
    engine::Engine& host = *engine_;
    game::Layers::ApplyProjectLayerTable(host.GetLayers());
    content::RegisterTrackTemplates(host);
    content::RegisterVehicleTemplates(host);
    content::RegisterWorldTemplates(host);
    content::RegisterGameScenes(host);

    game::PlayerVehicleController::OnLevelCompleted.Add([this] { completed_ = true; });
    game::GameplayController::OnGameOver.Add([this] { gameOver_ = true; });
    game::GameplayController::LostLife.Add([this](int) { ++livesLost_; });

    const int level = options.level;
    game::Values::level.SetValue(level);
    game::Conf::levelsMinEnemiesOnTrack = game::Values::MinTraffic() * options.trafficScale;
    game::Conf::levelsMaxEnemiesOnTrack = game::Values::MaxTraffic() * options.trafficScale;
    game::Conf::levelsMinEnemyNumber *= options.trafficScale;
    game::Conf::levelsMaxEnemyNumber *= options.trafficScale;
    if (level % 5 == 0) {
      game::Conf::leftLaneType = 1;
      game::Conf::rightLaneType = 1;
    }
    const int scene = (level - 1) / 5 % game::kGameSceneCount + 1;
    game::LoadingSettings::numberLevel = level;
    game::LoadingSettings::gameMode = game::GameMode::TwoWay;
    game::LoadingSettings::gameScene = static_cast<game::SceneType>(scene);
    game::LoadingSettings::acctualScene = static_cast<game::SceneType>(scene);
    game::LoadingSettings::vehicleType = static_cast<game::PlayerVehicleType>(game::Values::vehicle.Value());
    host.Start(std::string(game::SceneTypeName(static_cast<game::SceneType>(scene))));
    blockMask_ = (1 << game::Layers::EnemyCarLayer()) | (1 << game::Layers::BarrierCrashLayer());
    startTime_ = engine::Time::GameTime();
    startFrame_ = engine::Time::FrameCount();
  }
  ~BenchRun() {
    engine_->Quit();
    engine_.reset();
    ResetRunStatics();
  }
  BenchRun(const BenchRun&) = delete;
  BenchRun& operator=(const BenchRun&) = delete;

  // One frame of 1/60 s. The driver holds the throttle (from the second frame on, once the bike
  // listens to the input) and releases it to pass what blocks the held position.
  void Frame() {
    if (Frames() > 0 && Frames() % kDriverFrames == 1) Drive();
    engine_->Step(kFrameSeconds);
  }
  // Frames until the level is completed or over, or `limitSeconds` of game time have passed (at
  // most that many seconds of frames at a quarter of the normal speed, so a stopped clock cannot
  // hang the benchmark).
  void Play(float limitSeconds) {
    const long long lastFrame = Frames() + static_cast<long long>(limitSeconds * 240.0f);
    while (!Ended() && GameSeconds() < limitSeconds && Frames() < lastFrame) Frame();
  }

  [[nodiscard]] bool Completed() const { return completed_; }
  [[nodiscard]] bool GameOver() const { return gameOver_; }
  [[nodiscard]] bool Ended() const { return completed_ || gameOver_; }
  [[nodiscard]] int Releases() const { return releases_; }
  [[nodiscard]] int LivesLost() const { return livesLost_; }
  [[nodiscard]] double GameSeconds() const { return static_cast<double>(engine::Time::GameTime() - startTime_); }
  [[nodiscard]] long long Frames() const { return static_cast<long long>(engine::Time::FrameCount() - startFrame_); }
  [[nodiscard]] static int CarsOnRoad() {
    const game::EnemyCarsManager* traffic = game::EnemyCarsManager::Instance();
    return traffic ? traffic->CarsInUse() : 0;
  }
  // Coins picked in this run.
  [[nodiscard]] static int CoinsPicked() {
    const game::CoinsManager* wallet = game::CoinsManager::Instance();
    return wallet ? wallet->coinsAmountInGame : 0;
  }
  [[nodiscard]] static float Distance() {
    const game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance();
    return bike ? bike->Distance() : 0.0f;
  }

 private:
  // Holding puts the bike at the inner-left position, releasing at the inner-right one. The
  // driver looks about a second ahead at both and at the middle it would cross, 20 times a
  // second: it leaves a blocked position for a clear one and goes back to holding as soon as it
  // can. A continue offer after the last life is declined, which ends the run.
  void Drive() {
    game::InputReceiver* input = game::InputReceiver::Instance();
    game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance();
    if (!input || !bike) return;
    if (game::GuiController* gui = game::GuiController::Instance();
        gui && gui->actualBoard == game::GuiController::BoardType::VideoAds) {
      gui->ButtonAction(content::GameBoardButton(*gui, game::GuiController::BoardType::VideoAds, "Back"));
      return;
    }
    const engine::Transform& body = *bike->MovingTransform();
    const engine::Vector3 right = body.Right();
    const engine::Vector3 base = body.Position() - right * bike->totalShift;
    const float ahead = std::max(bike->speed, 20.0f) * kLookAheadSeconds;
    const auto blocked = [&](float x, float from, float to, float halfWidth) {
      const engine::Vector3 center = base + right * x + body.Forward() * ((from + to) * 0.5f) + body.Up();
      return engine::Physics::CheckBox(center, {halfWidth, 1.0f, (to - from) * 0.5f}, body.Rotation(), blockMask_,
                                       engine::QueryTriggerInteraction::Collide);
    };
    const float holdX = bike->shifts[1] * bike->maxShift;
    const float releaseX = bike->shifts[2] * bike->maxShift;
    const bool holdBlocked = blocked(holdX, 0.0f, ahead, kProbeHalfWidth);
    const bool releaseBlocked = blocked(releaseX, 0.0f, ahead, kProbeHalfWidth);
    const bool middleBlocked = blocked(0.5f * (holdX + releaseX), -3.0f, ahead, std::abs(releaseX - holdX) * 0.5f);
    bool hold = holding_;
    if (!holding_ && !holdBlocked && !middleBlocked) hold = true;
    if (holding_ && holdBlocked && !releaseBlocked && !middleBlocked) hold = false;
    if (hold == holding_) return;
    holding_ = hold;
    if (hold) {
      input->TouchDown();
    } else {
      input->TouchUp();
      ++releases_;
    }
  }

  static constexpr int kDriverFrames = 3;  // the driver looks every third frame
  static constexpr float kLookAheadSeconds = 0.95f;
  static constexpr float kProbeHalfWidth = 1.25f;  // the bike's half width and a margin

  std::unique_ptr<engine::Engine> engine_;
  int blockMask_ = 0;
  int releases_ = 0;
  float startTime_ = 0.0f;
  long long startFrame_ = 0;
  bool holding_ = false;
  bool completed_ = false;
  bool gameOver_ = false;
  int livesLost_ = 0;
};

}  // namespace run_bench
