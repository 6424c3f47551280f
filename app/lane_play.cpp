/*
 * Plays the lane world with the headless driver for a set stretch of game time, counts what
 * happens and prints a summary. Run builds the engine, starts the scene and hooks handlers onto
 * its events; the handlers add to one shared summary and print event lines as they fire. Each pass
 * of the loop lets the driver set its input, steps the engine one frame, then has the driver read
 * the resulting lane. Totals kept by scene objects are read after the last frame, before the
 * engine quits.
 */
#include "app/lane_play.hpp"

#include <cstdarg>
#include <cmath>
#include <string>
#include <vector>

#include "app/lane_driver.hpp"
#include "app/lane_summary.hpp"
#include "app/play_support.hpp"
#include "content/scenes/lane_world_scene.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "src/foundation/util/layer_utils.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/world/bullet_manager.hpp"
#include "src/world/enemy_vehicle.hpp"
#include "src/world/enemy_vehicle_manager.hpp"
#include "src/world/input_controll.hpp"
#include "src/world/input_manager.hpp"
#include "src/world/lane_vehicle_contoller.hpp"
#include "src/world/obstacle.hpp"
#include "src/world/player_vehicle.hpp"
#include "src/world/position_reset.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/terrain_manager.hpp"
#include "src/world/terrain_obstacle_manager.hpp"
#include "src/world/vehicle_behaviour.hpp"

namespace app {

namespace {

constexpr float kDefaultSeconds = 60.0f;

class LaneSession {
 public:
  LaneSession(const PlayOptions& options, std::FILE* out)
      : options_(options), out_(out), driver_(options.input, options.steer) {}
  int Run(const std::filesystem::path& data);

 private:
  void Say(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Subscribe();

  // Held by reference, so the caller's options must outlive the session.
  const PlayOptions& options_;
  std::FILE* out_;
  LaneDriver driver_;
  std::vector<engine::Subscription> subscriptions_;
  LaneSummary summary_;
  engine::Ref<game::VehicleBehaviour> bike_;
  float shifted_ = 0.0f;
};

void LaneSession::Say(const char* format, ...) {
  // Quiet and JSON runs print no event lines, so handlers must update their counters outside the
  // call to Say.
  if (options_.quiet || options_.json) return;
  va_list args;
  va_start(args, format);
  PrintEventLine(out_, engine::Time::GameTime(), format, args);
  va_end(args);
}

// Must run after the scene has started, since it looks up live managers; an absent one is skipped
// and its counters stay at zero. The handlers capture this session, so the subscriptions must not
// outlive it.
void LaneSession::Subscribe() {
  if (game::TerrainManager* road = game::TerrainManager::Instance())
    subscriptions_.push_back(road->ElementPlaced.Subscribe([this](game::TerrainElement& block) {
      Say("block placed: %s", block.GetGameObject().Name().c_str());
    }));
  if (game::EnemyVehicleManager* traffic = game::EnemyVehicleManager::Instance())
    subscriptions_.push_back(traffic->VehiclePlaced.Subscribe([this](game::EnemyVehicle& car) {
      ++summary_.trafficPlaced;
      // A car without a controller is still counted, and its lane prints as -1.
      const game::EnemyVehicleController* driver = car.enemyController.Get();
      Say("car placed: %s, lane %d", car.GetGameObject().Name().c_str(), driver ? driver->targetLane : -1);
    }));
  if (game::TerrainObstacleManager* obstacles = game::TerrainObstacleManager::Instance())
    subscriptions_.push_back(obstacles->ObstaclesSetEvent.Subscribe([this, obstacles](game::TerrainElement& block) {
      int placed = 0;
      // A block with no entry counts as 0, and empty slots in its list are skipped: three slots
      // with one empty add 2.
      if (const auto entry = obstacles->usedObstacles.find(block.Id()); entry != obstacles->usedObstacles.end())
        for (const auto& obstacle : entry->second) placed += obstacle ? 1 : 0;
      summary_.obstaclesPlaced += placed;
      if (placed > 0) Say("obstacles placed: %d on %s", placed, block.GetGameObject().Name().c_str());
    }));
  if (game::BulletManager* gun = game::BulletManager::Instance())
    subscriptions_.push_back(gun->Fired.Subscribe([this](game::BulletScript&) { ++summary_.shots; }));
  subscriptions_.push_back(game::BulletCollisionObserver::OnDestroyed.Subscribe([this](engine::GameObject& target) {
    // Whatever is destroyed outside the enemy car layer counts as an obstacle.
    if (target.Layer() == game::Layers::EnemyCarLayer()) {
      ++summary_.carsDestroyed;
      Say("car destroyed: %s", target.Name().c_str());
    } else {
      ++summary_.obstaclesDestroyed;
      Say("obstacle destroyed: %s", target.Name().c_str());
    }
  }));
  subscriptions_.push_back(game::PlayerVehicleCollisionObserver::OnImpact.Subscribe([this](engine::GameObject& hit) {
    ++summary_.impacts;
    Say("impact: %s", hit.Name().c_str());
  }));
  if (auto* origin = engine::FindObjectOfType<game::PositionReset>())
    subscriptions_.push_back(origin->Shifted.Subscribe([this](float z) {
      ++summary_.originShifts;
      shifted_ += z;
      Say("origin shift: %.1f", static_cast<double>(z));
    }));
  if (const game::PlayerCarsManager* cars = game::PlayerCarsManager::Instance()) bike_ = cars->actualCar.vehicleBehaviour;
  driver_.Attach();
}

int LaneSession::Run(const std::filesystem::path& data) {
  engine::Engine host(PlayEngineOptions(data, options_.randomSeed));
  game::Layers::ApplyProjectLayerTable(host.GetLayers());
  content::RegisterLaneWorldScene(host);

  summary_.randomSeed = options_.randomSeed;
  summary_.steer = SteerModeName(options_.steer);
  // The CPU time covers starting the scene, the loop and the leaving frame, but not building the
  // engine or printing the summary.
  const double cpuStart = CpuSeconds();
  host.Start(content::kLaneWorldScene);
  Subscribe();
  // A length of zero or less falls back to the default: 0 plays 60 s, 12.5 plays 12.5 s.
  const float limit = options_.seconds > 0.0f ? options_.seconds : kDefaultSeconds;
  while (engine::Time::GameTime() < limit && !host.HasQuit()) {
    driver_.Act();
    // The firing change describes the latest Act, so it is read once per pass; skipping a pass
    // would lose a change.
    if (driver_.FiringChange() > 0) Say("firing");
    if (driver_.FiringChange() < 0) Say("firing stopped");
    host.Step(kFrameSeconds);
    driver_.Observe();
    if (driver_.ChangedFrom() >= 0) {
      ++summary_.laneSwitches;
      Say("lane change: %d to %d", driver_.ChangedFrom(), driver_.Lane());
    }
  }
  // One more frame follows the request to leave, and it is included in the frame count, game time
  // and CPU time below.
  if (game::GameplayController* run = game::GameplayController::Instance()) run->GoToMenu();
  host.Step(kFrameSeconds);
  summary_.cpuSeconds = CpuSeconds() - cpuStart;

  summary_.result = "time_limit";
  if (const game::TerrainManager* road = game::TerrainManager::Instance()) summary_.blocksPlaced = road->ElementCount();
  // Shifts are added back to the bike's z: two shifts of 1000 and a bike at 250 give 2250. If the
  // bike is gone, the distance stays 0.
  if (const game::VehicleBehaviour* bike = bike_.Get()) summary_.distance = bike->GetTransform().Position().z + shifted_;
  if (const auto* marks = engine::FindObjectOfType<engine::SkidMarkBuilder>())
    summary_.skidSections = static_cast<long long>(marks->SectionsAdded());
  summary_.gameSeconds = host.GetClock().Time();
  summary_.frames = host.GetClock().FrameCount();
  // Handlers are dropped before the engine quits, so events raised during shutdown neither count
  // nor print.
  subscriptions_.clear();
  host.Quit();
  PrintSummary(out_, options_, LaneSummaryJson(summary_), LaneSummaryText(summary_));
  return 0;
}

}  // namespace

int RunLanePlay(const PlayOptions& options, const std::filesystem::path& data, std::FILE* out) {
  LaneSession session(options, out);
  return session.Run(data);
}

}  // namespace app
