/*
 * Builds a pool of inactive car copies at the start and moves cars between that pool and the road.
 * Each block placed starts a short wait, after which FillBlock draws random cars and spots, poses
 * and activates the cars, and gives their controllers a lane and a ring slot. Cars come back
 * through SetVehicleDisabled, which their own parking also uses. A car must leave the pool before
 * it is activated, because the pool is what FillBlock draws from.
 */
#include "src/world/enemy_vehicle_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/physics/physics.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/world/enemy_vehicle.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/terrain_manager.hpp"
#include "src/world/waypoint_rings.hpp"

namespace game {

namespace {

// Draws allowed for one car before the rest of the block is given up.
constexpr int kSpotDraws = 10;

}  // namespace

engine::Ref<EnemyVehicleManager> EnemyVehicleManager::instance_;

EnemyVehicleManager* EnemyVehicleManager::Instance() { return CachedInstance(instance_); }

void EnemyVehicleManager::Awake() { instance_ = this; }

void EnemyVehicleManager::Start() {
  engine::GameObject* parent = engine::GameObject::Create("EnemyVehiclesInstances", &GetTransform());
  parent->GetTransform().SetPosition(engine::Vector3::Zero());
  vehiclesInstancesParent = parent;
  if (enemyVehicleTemplates.empty())
    engine::Debug::LogError("EnemyVehicleManager: no car templates; the lane world has no traffic");
  for (const engine::Ref<EnemyVehicle>& type : enemyVehicleTemplates) {
    EnemyVehicle* original = type.Get();
    if (!original) continue;
    // Three templates with ten copies each give a pool of 30; an empty template entry adds none.
    for (int j = 0; j < vehicleInstancesCount; ++j) {
      engine::GameObject& from = original->GetGameObject();
      engine::GameObject* copy = engine::Instantiate(from, from.GetTransform().Position(), from.GetTransform().Rotation(),
                                                     &parent->GetTransform());
      // The template goes inactive after its first copy: later copies are built inactive and
      // are created when first placed.
      original->SetIsActive(false);
      EnemyVehicle* vehicle = copy->GetComponent<EnemyVehicle>();
      if (!vehicle) continue;
      allVehicles_.emplace_back(vehicle);
      unusedVehicles.emplace_back(vehicle);
      LevelElement::SetActiveBelow(*copy, false);
      copy->SetName(copy->Name() + " " + std::to_string(j));
    }
  }
  // Subscribed after the pool is filled, so the first block heard of can already draw from it.
  if (TerrainManager* road = TerrainManager::Instance())
    road->ElementPlaced.Add(this, &EnemyVehicleManager::OnElementPlaced);
  else
    engine::Debug::LogError("EnemyVehicleManager: no TerrainManager in the scene; no traffic is placed");
}

bool EnemyVehicleManager::InPool(const EnemyVehicle& vehicle) const {
  return std::any_of(unusedVehicles.begin(), unusedVehicles.end(),
                     [&vehicle](const engine::Ref<EnemyVehicle>& each) { return each.Get() == &vehicle; });
}

// Switches the car off in any case, then returns it to the pool if it belongs there. Repeated
// calls leave a single entry.
void EnemyVehicleManager::SetVehicleDisabled(EnemyVehicle& vehicle) {
  vehicle.SetIsActive(false);
  LevelElement::SetActiveBelow(vehicle.GetGameObject(), false);
  // Only the manager's own copies join the pool, each once (a template parks, but stays out).
  const bool copy = std::any_of(allVehicles_.begin(), allVehicles_.end(),
                                [&vehicle](const engine::Ref<EnemyVehicle>& each) { return each.Get() == &vehicle; });
  if (copy && !InPool(vehicle)) unusedVehicles.emplace_back(&vehicle);
}

void EnemyVehicleManager::ChangeVehiclesActivityState(bool isActive) {
  if (isActive) {
    doNotSpawn = false;
    return;
  }
  doNotSpawn = true;
  // The pool is emptied and built again from the full list, which also drops entries whose car is
  // gone. The event and the loop below may both park the same car; the check in SetVehicleDisabled
  // keeps it from entering twice.
  unusedVehicles.clear();
  DisableVehiclesEvent.Raise();
  // Copies never placed were never created, so they did not hear the call: park them too.
  for (const engine::Ref<EnemyVehicle>& vehicle : allVehicles_)
    if (EnemyVehicle* each = vehicle.Get()) SetVehicleDisabled(*each);
}

void EnemyVehicleManager::OnElementPlaced(TerrainElement& block) {
  // The routine holds a reference and looks the block up again after the wait, as it may be gone
  // by then.
  StartRoutine(FillAfterThreeFrames(engine::Ref<TerrainElement>(&block)));
}

engine::Routine EnemyVehicleManager::FillAfterThreeFrames(engine::Ref<TerrainElement> block) {
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  if (TerrainElement* element = block.Get()) FillBlock(*element);
}

void EnemyVehicleManager::FillBlock(TerrainElement& block) {
  // Counted before the checks below, so blocks passed while traffic is off use up this allowance
  // too. With a value of 1 the first block stays empty and the second may get cars.
  if (numOfEmptySegmentsFromTheBeggining > 0) {
    --numOfEmptySegmentsFromTheBeggining;
    return;
  }
  const TimeOffersController* offers = TimeOffersController::Instance();
  if ((offers && offers->WaitForTimeOffers()) || doNotSpawn) return;
  counterSpawnedObstacles = 0;
  takenSpots_.clear();
  const int laneCount = static_cast<int>(block.waypoints.size());
  if (laneCount == 0) {
    if (!lanesReported_)
      engine::Debug::LogError("EnemyVehicleManager: block " + block.GetGameObject().Name() + " has no traffic lanes");
    lanesReported_ = true;
    return;
  }
  // Four lanes split into 0 to 1 and 2 to 3, three lanes into 0 and 1 to 2. A single lane gives a
  // half of 0, and both sides then draw lane 0.
  const int half = laneCount / 2;
  for (int slot = 0; slot < vehiclesPerBlock; ++slot) {
    if (unusedVehicles.empty()) continue;
    // This position stays valid until the erase below, since nothing in between changes the pool.
    const int pick = engine::Random::Range(0, static_cast<int>(unusedVehicles.size()));
    int lane = 0, index = 0;
    bool found = false;
    for (int draw = 0; draw <= kSpotDraws; ++draw) {
      // Ten taken spots in a row end the filling of the whole block, not just of this car.
      if (draw == kSpotDraws) return;
      if (leftSide) {
        lane = half > 0 ? engine::Random::Range(0, half) : 0;
        // The side flips on each draw, rejected ones included, and carries over to the next block.
        leftSide = false;
      } else {
        lane = engine::Random::Range(half, laneCount);
        leftSide = true;
      }
      // The car stands at the lane's first or second waypoint and faces the one after it, so index
      // 1 needs a third point.
      index = engine::Random::Range(0, 2);
      if (std::find(takenSpots_.begin(), takenSpots_.end(), std::pair{lane, index}) == takenSpots_.end()) {
        found = true;
        break;
      }
    }
    if (!found) return;
    ++counterSpawnedObstacles;
    // The spot counts as taken even if no car ends up there, so later slots of this block do not
    // try it again.
    takenSpots_.emplace_back(lane, index);

    const LaneWaypoints& points = block.waypoints[static_cast<std::size_t>(lane)];
    const engine::GameObject* at = index < points.Count() ? points[index].Get() : nullptr;
    const engine::GameObject* toward = index + 1 < points.Count() ? points[index + 1].Get() : nullptr;
    if (!at || !toward) {
      if (!lanesReported_)
        engine::Debug::LogError("EnemyVehicleManager: lane " + std::to_string(lane) + " of block " +
                                block.GetGameObject().Name() + " has fewer than three waypoints; no car there");
      // One flag serves both lane errors, so at most one of them is logged in this manager's
      // lifetime.
      lanesReported_ = true;
      continue;
    }
    const engine::Ref<EnemyVehicle> chosen = unusedVehicles[static_cast<std::size_t>(pick)];
    EnemyVehicle* vehicle = chosen.Get();
    if (!vehicle) continue;
    engine::Transform& placement = vehicle->GetTransform();
    placement.SetPosition(engine::Vector3::Zero());
    placement.SetRotation(engine::Quaternion::Identity());
    if (auto* body = vehicle->GetGameObject().GetComponent<engine::Rigidbody>()) {
      body->isKinematic = false;
      // A reused car would otherwise carry the motion of its last ride into the new place.
      body->velocity = engine::Vector3::Zero();
      body->angularVelocity = engine::Vector3::Zero();
    }
    // Removed before activation, so that if the car is parked again below, SetVehicleDisabled does
    // not find it in the pool and puts it back.
    unusedVehicles.erase(unusedVehicles.begin() + pick);
    const engine::Vector3 from = at->GetTransform().Position();
    placement.SetPosition(from);
    placement.SetRotation(engine::Quaternion::LookRotation(toward->GetTransform().Position() - from, engine::Vector3::Up()));
    const WaypointManager* lanes = WaypointManager::Instance();
    const int ringSlot = lanes ? lanes->GetWaypointIndex(*at, lane) : -1;
    // Activated before the controller is used, because a copy placed for the first time is only
    // created now.
    vehicle->SetIsActive(true);
    LevelElement::SetActiveBelow(vehicle->GetGameObject(), true);
    EnemyVehicleController* controller = vehicle->GetGameObject().GetComponent<EnemyVehicleController>();
    if (!controller || ringSlot < 0) {
      // A car that cannot find its lane in the rings cannot be steered.
      SetVehicleDisabled(*vehicle);
      continue;
    }
    controller->targetLane = lane;
    // The slot the car stands on; its first plan advances from here.
    controller->nextWaypointIndex = ringSlot;
    // The last raw steer feeds the next one, so a value left from an earlier ride would bend the
    // first plan.
    controller->rawSteer = 0.0f;
    controller->steer = 0.0f;
    // Raised last, when lane, slot and steering are set, so listeners see a car ready to drive.
    VehiclePlaced.Raise(*vehicle);
  }
}

}  // namespace game
