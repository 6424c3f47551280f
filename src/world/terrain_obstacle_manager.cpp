/*
 * Moves obstacles between one shared pool and the blocks of the road. Awake fills the pool with
 * copies of each template; an announcement by the coin spawner then starts a wait of three frame
 * ends, after which SpawnObstacles draws obstacles and stands them on free lane ends. When the
 * road gives up a block, its lane ends are freed at once and its obstacles go back to
 * unusedObstacles after a delay. usedObstacles, keyed by block id, records which obstacles to take
 * back.
 */
#include "src/world/terrain_obstacle_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "src/economy/time_offers_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/world/coins_spawner.hpp"
#include "src/world/obstacle.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/terrain_manager.hpp"

namespace game {

namespace {

constexpr engine::Vector3 kParkedPosition{0.0f, -100.0f, 0.0f};
constexpr int kSpotDraws = 3;
constexpr int kObstacleTries = 3;
constexpr float kReturnDelay = 0.75f;

}  // namespace

engine::Ref<TerrainObstacleManager> TerrainObstacleManager::instance_;

TerrainObstacleManager* TerrainObstacleManager::Instance() { return CachedInstance(instance_); }

int TerrainObstacleManager::SlotsBetweenObstacles(float rate) {
  // The negated test also catches NaN. A rate of 0.3 gives 3.33, cut to 3, and a rate of 2 gives
  // 0.5, cut to 0, so that GetRandomObstacle skips no slot.
  if (!(rate > 0.0f)) return INT_MAX;
  const double quotient = std::trunc(1.0 / static_cast<double>(rate));
  if (!(quotient < static_cast<double>(INT_MAX))) return INT_MAX;
  return static_cast<int>(quotient);
}

void TerrainObstacleManager::Awake() {
  instance_ = this;
  if (CoinsSpawner* coins = CoinsSpawner::Instance())
    coins->CoinsSetEvent.Add(this, &TerrainObstacleManager::OnCoinsSet);
  if (TerrainManager* road = TerrainManager::Instance())
    road->ElementDisabled.Add(this, &TerrainObstacleManager::OnElementDisabled);
  engine::GameObject* parent = engine::GameObject::Create("ObstaclesInstances", &GetTransform());
  obstacleInstancesParent = parent;
  for (const engine::Ref<Obstacle>& type : obstacleTypes) {
    const Obstacle* original = type.Get();
    if (!original) continue;
    for (int j = 0; j < obstacleInstancesCount; ++j) {
      engine::GameObject* copy = engine::Instantiate(original->GetGameObject(), kParkedPosition,
                                                     engine::Quaternion::Identity(), &parent->GetTransform());
      copy->SetName(original->GetGameObject().Name() + "_" + std::to_string(j));
      Obstacle* obstacle = copy->GetComponent<Obstacle>();
      if (!obstacle) continue;
      obstacle->SetIsActive(false);
      unusedObstacles.emplace_back(obstacle);
    }
  }
}

void TerrainObstacleManager::ChangeObstaclesActivityState(bool isActive) {
  // Switching on only lets later blocks be filled again; switching off also raises the event.
  if (isActive) {
    doNotSpawn = false;
    return;
  }
  doNotSpawn = true;
  DisableObstaclesEvent.Raise();
}

void TerrainObstacleManager::RotateToNormal(engine::Vector3 normal, engine::Transform& objectTransform) const {
  objectTransform.SetLocalRotation(engine::Quaternion::FromToRotation(GetTransform().Up(), normal));
}

void TerrainObstacleManager::OnCoinsSet(TerrainElement& block) {
  StartRoutine(FillAfterThreeFrames(engine::Ref<TerrainElement>(&block)));
}

engine::Routine TerrainObstacleManager::FillAfterThreeFrames(engine::Ref<TerrainElement> block) {
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  // The block is looked up again after the wait, since it may have been destroyed in the meantime.
  if (TerrainElement* element = block.Get()) SpawnObstacles(*element);
}

Obstacle* TerrainObstacleManager::GetRandomObstacle() {
  // The counter belongs to the manager, so skipped slots add up across blocks. At a rate of 0.5, k
  // is 2: two calls yield nothing, the third draws and the count starts again at 0.
  const int k = SlotsBetweenObstacles(numOfStaticObstaclesPerTerrainBlock);
  if (numOfBlockPassedSinceLastObstacleSpawn < k) {
    ++numOfBlockPassedSinceLastObstacleSpawn;
    return nullptr;
  }
  // Reset before the tries, so a draw that finds no live obstacle still uses up its turn.
  numOfBlockPassedSinceLastObstacleSpawn = 0;
  for (int attempt = 0; attempt < kObstacleTries; ++attempt) {
    if (unusedObstacles.empty()) continue;
    const int index = engine::Random::Range(0, static_cast<int>(unusedObstacles.size()));
    if (Obstacle* obstacle = unusedObstacles[static_cast<std::size_t>(index)].Get()) {
      // The obstacle stays in unusedObstacles here; SpawnObstacles removes it once it has a place
      // for it.
      obstacle->Restart();
      return obstacle;
    }
  }
  return nullptr;
}

void TerrainObstacleManager::SpawnObstacles(TerrainElement& block) {
  const std::size_t slots = static_cast<std::size_t>(std::max(obstaclePerBlock, 0));
  // The first blocks of a run can be kept clear: each one counts this number down and gets an
  // entry of empty references, which OnElementDisabled passes over.
  if (numOfEmptySegmentsFromTheBeggining > 0) {
    --numOfEmptySegmentsFromTheBeggining;
    usedObstacles[block.Id()].assign(slots, {});
    return;
  }
  const TimeOffersController* offers = TimeOffersController::Instance();
  if ((offers && offers->WaitForTimeOffers()) || doNotSpawn) return;
  // The block's entry is kept from one turn on the road to the next, so filling it allocates
  // nothing once every block has had one.
  std::vector<engine::Ref<Obstacle>>& placed = usedObstacles[block.Id()];
  placed.assign(slots, {});
  const int lanes = static_cast<int>(block.waypoints.size());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    Obstacle* obstacle = GetRandomObstacle();
    if (!obstacle) continue;
    if (lanes == 0) {
      if (!lanesReported_) engine::Debug::LogError("TerrainObstacleManager: block " + block.GetGameObject().Name() +
                                                   " has no traffic lanes; no obstacles");
      lanesReported_ = true;
      break;
    }
    int lane = -1, index = -1;
    for (int draw = 0; draw < kSpotDraws + 1; ++draw) {
      // Reached only when all three draws hit taken lane ends; the filling of this block then
      // ends, later slots included.
      if (draw == kSpotDraws) return;
      lane = engine::Random::Range(0, lanes);
      // Only the last waypoint of a lane is used, so a block holds at most one obstacle per lane
      // during a turn on the road. A lane of 5 waypoints gives index 4; an empty lane gives -1,
      // which the checks below turn away.
      index = block.waypoints[static_cast<std::size_t>(lane)].Count() - 1;
      if (std::find(block.usedPositions.begin(), block.usedPositions.end(), std::pair{lane, index}) ==
          block.usedPositions.end())
        break;
    }
    const LaneWaypoints& points = block.waypoints[static_cast<std::size_t>(lane)];
    const engine::GameObject* last = index >= 0 ? points[index].Get() : nullptr;
    const engine::GameObject* before = index >= 1 ? points[index - 1].Get() : nullptr;
    if (!last || !before) {
      if (!lanesReported_)
        engine::Debug::LogError("TerrainObstacleManager: lane " + std::to_string(lane) + " of block " +
                                block.GetGameObject().Name() + " has fewer than two waypoints; no obstacle there");
      lanesReported_ = true;
      continue;
    }
    block.usedPositions.emplace_back(lane, index);
    engine::Transform& placement = obstacle->GetTransform();
    placement.SetPosition(engine::Vector3::Zero());
    placement.SetRotation(engine::Quaternion::Identity());
    // Taken out of the pool only now that the place is certain; an obstacle given up on one of the
    // exits above remains available.
    std::erase_if(unusedObstacles, [obstacle](const engine::Ref<Obstacle>& each) { return each.Get() == obstacle; });
    placed[i] = obstacle;
    const engine::Vector3 end = last->GetTransform().Position();
    // The obstacle faces along the lane's last stretch: from a waypoint at z = 80 to the end at z
    // = 100 it looks along +z.
    placement.SetRotation(engine::Quaternion::LookRotation(end - before->GetTransform().Position(), engine::Vector3::Up()));
    placement.SetPosition(end);
    obstacle->SetIsActive(true);
    LevelElement::SetActiveBelow(obstacle->GetGameObject(), true);
  }
  ObstaclesSetEvent.Raise(block);
}

void TerrainObstacleManager::OnElementDisabled(TerrainElement& block) {
  // The block's lane ends are free again for its next turn on the road.
  block.usedPositions.clear();
  const auto entry = usedObstacles.find(block.Id());
  if (entry == usedObstacles.end()) return;
  // One delay per obstacle: a routine started again by its name would stop the one before, and
  // that obstacle would never return to the pool.
  for (const engine::Ref<Obstacle>& obstacle : entry->second)
    if (obstacle) StartRoutine(AddUnusedDelay(obstacle));
  // The delays hold their own references, so the list can be emptied at once. A repeated
  // announcement for the same block then finds nothing to return a second time.
  entry->second.clear();
}

engine::Routine TerrainObstacleManager::AddUnusedDelay(engine::Ref<Obstacle> obstacle) {
  // During the delay the obstacle is in neither list, so no other block can draw it.
  co_await engine::WaitForSeconds{kReturnDelay};
  if (obstacle) unusedObstacles.push_back(obstacle);
}

}  // namespace game
