/*
 * Drives a waypoint-traffic car and hands it back to the traffic manager when it can go no
 * further. The controller's physics step periodically calls Replan, which advances the ring slot,
 * picks an aim point and stores throttle and steer; GetInput hands these values out until the next
 * plan. EnemyVehicle itself only links the car to the manager and its controller. The lane and
 * slot must be set from outside when the car is placed, as each plan continues from them.
 */
#include "src/world/enemy_vehicle.hpp"

#include <algorithm>

#include "src/foundation/util/bounds_worker.hpp"
#include "src/foundation/util/layer_utils.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/world/enemy_vehicle_manager.hpp"
#include "src/world/physics_tick_helper.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/terrain_manager.hpp"
#include "src/world/waypoint_rings.hpp"

namespace game {

namespace {
constexpr int kAimDistance = 20;
constexpr float kFallHeight = -5.0f;
// All bits set, so as a layer mask it takes in every layer.
constexpr int kEveryLayer = -1;
}  // namespace

void EnemyVehicle::Awake() {
  enemyController = GetGameObject().GetComponent<EnemyVehicleController>();
  if (EnemyVehicleManager* manager = EnemyVehicleManager::Instance())
    manager->DisableVehiclesEvent.Add(this, &EnemyVehicle::DisableVehicle);
}

void EnemyVehicle::DisableVehicle() {
  if (EnemyVehicleManager* manager = EnemyVehicleManager::Instance()) manager->SetVehicleDisabled(*this);
}

void EnemyVehicle::PrepareToRideAfterRespawn() {
  if (EnemyVehicleController* controller = enemyController.Get()) controller->FindCurrentTerrainElementTheVehicleIsOn();
}

void EnemyVehicleController::Awake() {
  MultiRendererBoundsWorker worker(*this, kEveryLayer);
  bounds = worker.Bounds();
  obstacleMask = LayerUtils::OnlyIncluding({Layers::ObstacleLayer()});
  enemyCarMask = LayerUtils::OnlyIncluding({Layers::EnemyCarLayer()});
  // Numbers start at 0 and are not reused, which spreads cars created one after another over
  // different physics steps.
  enemyVehicleControllerCurrentInstanceNumber = enemyVehicleControllerInstanceCount++;
  waypointManager = WaypointManager::Instance();
  availableLanes.reserve(10);
}

void EnemyVehicleController::GetInput(float& throttleValue, float& steerValue, float& jumpValue) {
  throttleValue = throttle;
  steerValue = steer;
  jumpValue = jump;
}

void EnemyVehicleController::Update() {
  VehicleController::Update();
  if (GetTransform().Position().y < kFallHeight) Park();
}

void EnemyVehicleController::Park() {
  if (EnemyVehicle* vehicle = GetGameObject().GetComponent<EnemyVehicle>())
    if (EnemyVehicleManager* manager = EnemyVehicleManager::Instance()) manager->SetVehicleDisabled(*vehicle);
}

void EnemyVehicleController::FixedUpdate() {
  const PhysicsTickHelper* ticks = PhysicsTickHelper::Instance();
  const std::uint32_t tick = ticks ? ticks->TickNumber() : 0u;
  const int phase = enemyVehicleControllerCurrentInstanceNumber % kReplanPhases;
  // Car number 14 has phase 2 and re-plans on ticks 2, 14, 26 and so on; on the other ticks it
  // keeps its last throttle and steer.
  if (static_cast<int>(tick % static_cast<std::uint32_t>(kReplanPhases)) != phase) return;
  Replan();
}

bool EnemyVehicleController::Ahead() const {
  // A dot product of zero counts as ahead, so an aim exactly beside the car is accepted.
  return engine::Vector3::Dot(GetTransform().Forward(), targetPosition - GetTransform().Position()) >= 0.0f;
}

void EnemyVehicleController::SteerToTarget() {
  // The gain applies once, to the raw value: a target straight ahead keeps the last steer.
  rawSteer = RawSteerToward(GetTransform(), targetPosition, rawSteer);
  // A raw value of 0.1 gives a steer of 0.45. The product stays out of rawSteer, because that is
  // fed back as the previous value and the gain would grow with each plan.
  steer = rawSteer * kSteerGain;
}

// Tries the forward aim, then the opposite one, and parks the car if neither can be steered to.
// Each way out with false has parked the car, so callers need not do it.
bool EnemyVehicleController::Replan() {
  const WaypointManager* lanes = waypointManager.Get();
  if (!lanes) lanes = WaypointManager::Instance();
  if (!lanes) {
    Park();
    return false;
  }
  throttle = 1.0f;
  // The slot before the advance is kept because both turn-back searches start from it, not from
  // the slot just found.
  actualWaypointIndex = nextWaypointIndex;
  nextWaypointIndex = lanes->GetNextWaypointIndex(GetGameObject(), nextWaypointIndex, targetLane);
  if (nextWaypointIndex < 0) {
    Park();
    return false;
  }
  // The lane is checked first because it indexes waypointIndexes. Reaching the slot stored there
  // ends the ride in lanes 2 and up, while lanes 0 and 1 look for an opposite waypoint and go on.
  if (targetLane >= 0 && targetLane < lanes->numberOfLanes &&
      nextWaypointIndex == lanes->waypointIndexes[static_cast<std::size_t>(targetLane)]) {
    if (targetLane >= 2) {
      Park();
      return false;
    }
    nextWaypointIndex = lanes->GetNextOppositeWaypoint(actualWaypointIndex, targetLane);
    if (nextWaypointIndex < 0) {
      Park();
      return false;
    }
  }
  const engine::Vector3 position = GetTransform().Position();
  // Forward along the ring first; an aim behind the car turns it to the opposite direction.
  if (AimAndSteer(*lanes, lanes->GetTargetPosition(position, kAimDistance, nextWaypointIndex, targetLane)))
    return true;
  // AimAndSteer fails in two ways, and this flag tells them apart: with no aim at all the car
  // parks, with an aim behind it the opposite direction is tried.
  if (!targetAimed_) {
    Park();
    return false;
  }
  nextWaypointIndex = lanes->GetNextOppositeWaypoint(actualWaypointIndex, targetLane);
  if (nextWaypointIndex >= 0 &&
      AimAndSteer(*lanes, lanes->GetTargetOppositePosition(position, kAimDistance, nextWaypointIndex,
                                                           actualWaypointIndex, targetLane)))
    return true;
  Park();
  return false;
}

bool EnemyVehicleController::AimAndSteer(const WaypointManager& lanes, std::optional<engine::Vector3> target) {
  targetAimed_ = target.has_value();
  if (!target) return false;
  // Stored before the test because Ahead reads it. A rejected aim therefore stays in
  // targetPosition, while steer keeps its old value.
  targetPosition = *target;
  maxVelocityVehicleCanDriveThroughNextWaypoint = lanes.GetMaxVelocityVehicleCanDrive(nextWaypointIndex, targetLane);
  if (!Ahead()) return false;
  SteerToTarget();
  return true;
}

// Searches the used blocks for the one whose z range holds the car; TrigGer entries keep the
// result current afterwards. If no block fits, the last known one stays and an error is logged.
void EnemyVehicleController::FindCurrentTerrainElementTheVehicleIsOn() {
  const TerrainManager* road = TerrainManager::Instance();
  const float z = GetTransform().Position().z;
  if (road)
    for (const engine::Ref<TerrainElement>& block : road->usedElements) {
      if (!block) continue;
      const engine::Bounds box = block->Bounds();
      // Strictly less than the half length: a block centred at 100 with extent 50 takes z between
      // 50 and 150, but neither edge itself.
      if (engine::Mathf::Abs(z - box.center.z) < box.extents.z) {
        currentTerrainElementTheCarIsOn = block;
        return;
      }
    }
  engine::Debug::LogError("ERROR - GetCurrentTerrainElementTheVehicleIsOn");
}

void EnemyVehicleController::OnTriggerEnter(engine::Collider& other) {
  if (other.GetGameObject().Layer() != Layers::EnterTriggerLayer()) return;
  TerrainElement* block = TerrainElement::OfTrigger(other);
  if (!block) {
    engine::Debug::LogError("Sth went wrong - level element == null");
    return;
  }
  currentTerrainElementTheCarIsOn = block;
}

// Returns the member list, not a copy, so the next call overwrites what an earlier caller still
// refers to.
std::vector<int>& EnemyVehicleController::GetLaneWithNoObstacles() {
  availableLanes.clear();
  const WaypointManager* lanes = waypointManager.Get();
  if (!lanes) return availableLanes;
  const engine::Vector3 position = GetTransform().Position();
  // The current lane and its neighbours, clipped to the road: with four lanes, target lane 0
  // checks 0 and 1, and target lane 3 checks 2 and 3.
  for (int i = std::max(targetLane - 1, 0); i < std::min(lanes->numberOfLanes, targetLane + 2); ++i) {
    const engine::GameObject* point = lanes->WaypointAt(nextWaypointIndex, i);
    if (!point) continue;
    const engine::Vector3 toward = point->GetTransform().Position() - position;
    // The ray ends at the waypoint, so an obstacle beyond it does not rule the lane out.
    if (!engine::Physics::Raycast(position, toward, toward.Magnitude(), obstacleMask)) availableLanes.push_back(i);
  }
  return availableLanes;
}

bool EnemyVehicleController::IsObstacleOnCurrentLane() const {
  const WaypointManager* lanes = waypointManager.Get();
  const engine::GameObject* point = lanes ? lanes->WaypointAt(nextWaypointIndex, targetLane) : nullptr;
  // A missing waypoint reads as no obstacle here, whereas GetLaneWithNoObstacles leaves such a
  // lane out.
  if (!point) return false;
  const engine::Vector3 position = GetTransform().Position();
  const engine::Vector3 toward = point->GetTransform().Position() - position;
  return engine::Physics::Raycast(position, toward, toward.Magnitude(), obstacleMask).has_value();
}

// Casts rays sideways toward the new lane and reports whether another car is hit. If either lane
// lacks a waypoint at the next slot, no ray is cast and the answer is false.
bool EnemyVehicleController::CheckForCollisionsWithCarsDuringLaneSwitch(int newLane, int oldLane) const {
  const WaypointManager* lanes = waypointManager.Get();
  const engine::GameObject* a = lanes ? lanes->WaypointAt(nextWaypointIndex, newLane) : nullptr;
  const engine::GameObject* b = lanes ? lanes->WaypointAt(nextWaypointIndex, oldLane) : nullptr;
  if (!a || !b) return false;
  const float d = (a->GetTransform().Position() - b->GetTransform().Position()).Magnitude();
  const engine::Vector3 forward = GetTransform().Forward();
  const engine::Vector3 side =
      engine::Quaternion::AngleAxis(newLane < oldLane ? -90.0f : 90.0f, engine::Vector3::Up()) * forward;
  // For a car 5 units long this is 2, so the outer two rays start a little inside its front and
  // rear ends.
  const engine::Vector3 o = forward * (bounds.Size().z / 2.5f);
  const engine::Vector3 position = GetTransform().Position();
  for (const engine::Vector3 from : {position, position - o, position + o})
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, side, d * 1.3f, enemyCarMask))
      if (hit.collider && !hit.collider->GetTransform().IsChildOf(GetTransform())) return true;
  return false;
}

}  // namespace game
