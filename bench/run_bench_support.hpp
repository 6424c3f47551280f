#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/auto_driver.hpp"
#include "app/finger.hpp"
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
#include "src/run/gameplay/respawn_controller.hpp"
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

inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct RunOptions {
  int level = 10;
  // Multiplies the level's traffic limits (cars per piece and cars out at once).
  int trafficScale = 1;
  std::uint64_t randomSeed = 1;
  // Continues taken after a crash on the last life, as a player who watches the rewarded video
  // does; once they are used up, the next such crash ends the run.
  int continues = 0;
};

// One level run on its own engine (in-memory settings store), set up as the level screen hands a
// level over: the level's traffic limits and side lanes, the two-way mode, the level's game scene
// (five levels per scene). The headless player's automatic driver rides it through the touch
// area, as the player's `--input auto` does.
class BenchRun {
 public:
  explicit BenchRun(const RunOptions& options) : continuesLeft_(options.continues) {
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
    finger_.emplace();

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
    startTime_ = engine::Time::GameTime();
    startFrame_ = engine::Time::FrameCount();
  }
  ~BenchRun() {
    engine_->Quit();
    finger_.reset();
    engine_.reset();
    ResetRunStatics();
  }
  BenchRun(const BenchRun&) = delete;
  BenchRun& operator=(const BenchRun&) = delete;

  // One frame of 1/60 s: the driver's decision, then the engine's step. With `timeDriver`, the
  // driver's CPU time is added up apart (the player's decisions are no part of the game's
  // frame).
  void Frame() {
    if (timeDriver_) {
      // The driver is timed on the monotonic clock, read without a system call: a read of the
      // thread's CPU clock costs about a microsecond, half of which would land in the frame's time.
      const auto start = std::chrono::steady_clock::now();
      Drive();
      driverSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } else {
      Drive();
    }
    engine_->Step(kFrameSeconds);
  }
  void TimeDriver(bool on) { timeDriver_ = on; }
  [[nodiscard]] double DriverSeconds() const { return driverSeconds_; }
  // Frames until the level is completed or over, or `limitSeconds` of game time have passed (at
  // most that many seconds of frames at a quarter of the normal speed, so a stopped clock cannot
  // hang the benchmark).
  void Play(float limitSeconds) {
    const long long lastFrame = Frames() + static_cast<long long>(limitSeconds * 240.0f);
    while (!Ended() && GameSeconds() < limitSeconds && Frames() < lastFrame) Frame();
  }

  [[nodiscard]] bool Completed() const { return completed_; }
  [[nodiscard]] bool GameOver() const { return gameOver_ && continuesLeft_ == 0; }
  [[nodiscard]] bool Ended() const { return completed_ || GameOver(); }
  [[nodiscard]] int Releases() const { return releases_; }
  [[nodiscard]] int LivesLost() const { return livesLost_; }
  [[nodiscard]] int Continues() const { return continued_; }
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
  // The continue offer of a crash-barrier crash on the last life is taken while continues are
  // left (the offer's accept, as after its rewarded video), else declined; a game over from a
  // traffic crash is continued the same way, as the game-over screen's continue does.
  void Drive() {
    if (game::GuiController* gui = game::GuiController::Instance();
        gui && gui->actualBoard == game::GuiController::BoardType::VideoAds) {
      if (continuesLeft_ > 0) {
        --continuesLeft_;
        ++continued_;
        gui->HideVideoBoardAndRespawn();
      } else {
        gui->ButtonAction(content::GameBoardButton(*gui, game::GuiController::BoardType::VideoAds, "Back"));
      }
      return;
    }
    if (gameOver_ && !completed_ && continuesLeft_ > 0) {
      if (game::RespawnController* respawn = game::RespawnController::Instance()) {
        --continuesLeft_;
        ++continued_;
        gameOver_ = false;
        respawn->Respawn(true);
      }
    }
    const bool hold = driver_.Decide();
    if (hold != finger_->Holding() && !hold) ++releases_;
    finger_->Press(hold);
  }

  std::unique_ptr<engine::Engine> engine_;
  std::optional<app::Finger> finger_;
  app::AutoDriver driver_;
  int releases_ = 0;
  float startTime_ = 0.0f;
  long long startFrame_ = 0;
  int continuesLeft_ = 0;
  int continued_ = 0;
  bool completed_ = false;
  bool gameOver_ = false;
  int livesLost_ = 0;
  bool timeDriver_ = false;
  double driverSeconds_ = 0.0;
};

}  // namespace run_bench
