/*
 * Each physics step has two parts: a steer value toward a point ahead on the path, which
 * `GetInput` hands out, and a sideways force on the model body from the player's steering. The
 * handling values are rescaled between the two, because the sideways part reads the rescaled
 * copies. Throttle arrives as an input manager event. The nitro controller raises that same event,
 * with 2 when switched on and 0 when it stops, so the two classes meet only through the manager.
 */
#include "src/world/lane_vehicle_contoller.hpp"

#include <cmath>

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/world/vehicle_behaviour.hpp"
#include "src/world/waypoint_rings.hpp"

namespace game {

namespace {
constexpr int kAimDistance = 20;
}

void LaneVehicleContoller::Awake() {
  waypointManager = PlayerWayManager::Instance();
  if (InputManager* input = InputManager::Instance())
    input->ActionInputRegistered.Add(this, [this](InputAction action, float value) {
      // The event carries other actions too, and those must not overwrite the throttle.
      if (action == InputAction::Throttle) throttle = value;
    });
}

PlayerWayManager* LaneVehicleContoller::Waypoints() const { return waypointManager.Get(); }

void LaneVehicleContoller::GetInput(float& throttleValue, float& steerValue, float& jumpValue) {
  throttleValue = throttle;
  steerValue = steer;
  jumpValue = jump;
}

void LaneVehicleContoller::FixedUpdate() {
  // After the run ends the whole step is skipped, which leaves the last steer and the model body's
  // velocity as they were.
  if (const GameplayController* run = GameplayController::Instance(); run && run->gameOver) return;
  if (!waypointManager) waypointManager = PlayerWayManager::Instance();
  const PlayerWayManager* path = waypointManager.Get();
  const int next = path ? path->GetNextWaypointIndex(GetGameObject(), nextWaypointIndex, 0) : -1;
  // `next` can be non-negative only when `path` is set, so this test also guards the pointer.
  const auto target = next >= 0 ? path->GetTargetPosition(GetTransform().Position(), kAimDistance, next, 0) : std::nullopt;
  if (target) {
    // The stored index moves on only with a valid target, so a failed step tries again from the
    // same slot.
    nextWaypointIndex = next;
    previousWaypointIndex = path->GetPreviousWaypointIndex(next, 0);
    targetPosition = *target;
    maxVelocityVehicleCanDriveThroughNextWaypoint = path->GetMaxVelocityVehicleCanDrive(next, 0);
    rawSteer_ = RawSteerToward(GetTransform(), targetPosition, rawSteer_);
    steer = rawSteer_ * kSteerGain;
  } else if (!pathReported_) {
    engine::Debug::LogError(path ? "LaneVehicleContoller: the player's path has no waypoint at slot " +
                                       std::to_string(nextWaypointIndex) + "; the car keeps its last steer"
                                 : "LaneVehicleContoller: no PlayerWayManager in the scene; the car keeps its last steer");
    pathReported_ = true;
  }

  const GameplayState* state = GameplayState::Instance();
  const float multiplier = state ? state->HighSpeedMultiplier() : 1.0f;
  // The quotients go into separate fields because dividing the tuned values in place would
  // compound every step. With a multiplier of 2, a handling speed of 10 becomes 5.
  modifiedHandlingSpeed = handlingSpeed / multiplier;
  modifiedHandlingAcceleration = handlingAcceleration / multiplier;
  modifiedHandlingFadeSpeed = handlingFadeSpeed / multiplier;
  modifiedOppositeTurnHelper = oppositeTurnHelper / multiplier;
  MoveSideways();
}

void LaneVehicleContoller::MoveSideways() {
  const PlayerCarsManager* cars = PlayerCarsManager::Instance();
  const VehicleBehaviour* current = cars ? cars->actualCar.vehicleBehaviour.Get() : nullptr;
  // The player's current car takes precedence, then the assigned behaviour, then one on this
  // object.
  if (!current) current = vehicleBehaviour ? vehicleBehaviour.Get() : GetGameObject().GetComponent<VehicleBehaviour>();
  if (current && current->Wait()) return;
  engine::Rigidbody* model = modelBody.Get();
  if (!model) return;
  if (!useHorizontalMovement) {
    model->velocity = engine::Vector3::Zero();
    sidewaysDirection = 0.0f;
    return;
  }
  const InputManager* input = InputManager::Instance();
  if (!input && !inputReported_) {
    engine::Debug::LogError("LaneVehicleContoller: no InputManager in the scene; the car does not move sideways");
    inputReported_ = true;
  }
  const float s = input ? input->SteerHelper() : 0.0f;
  horizontalSteer = s;
  // Inside the dead zone the velocity fades instead of stopping: with a fixed step of 0.02 and a
  // fade speed of 3 it loses 6% per step. A steer exactly at the tolerance already counts as
  // steering.
  if (-noHandlingTolerance < s && s < noHandlingTolerance) {
    model->velocity = engine::Vector3::Lerp(model->velocity, engine::Vector3::Zero(),
                                            engine::Time::FixedDeltaTime() * modifiedHandlingFadeSpeed);
    sidewaysDirection = 0.0f;
    targetForce = engine::Vector3::Zero();
    return;
  }
  const engine::Vector3 parentVelocity = parentBody ? parentBody->velocity : engine::Vector3::Zero();
  relativeVelocity = model->velocity - parentVelocity;
  // The push weakens as the model's speed relative to the parent body nears the limit: 4 of 10
  // leaves 0.6, and 10 or more leaves 0.
  velocityMultiplier = modifiedHandlingSpeed > 0.0f
                           ? engine::Mathf::Clamp(1.0f - relativeVelocity.Magnitude() / modifiedHandlingSpeed, 0.0f, 1.0f)
                           : 0.0f;
  // The push also grows with the car's own speed, so 25 of 50 gives 0.5 and a standing car gets
  // none. A missing parent body counts as standing.
  globalSpeedMultiplier =
      fullHandlingSpeed > 0.0f ? engine::Mathf::Clamp(parentVelocity.Magnitude() / fullHandlingSpeed, 0.0f, 1.0f) : 1.0f;
  const engine::Vector3 right = modelTransform ? modelTransform->Right() : model->GetTransform().Right();
  sidewaysDirection = engine::Vector3::Dot(right, relativeVelocity);
  // A negative product means the player steers against the current sideways motion, as with a
  // drift of 2 and a steer of -1; the push is then scaled by the opposite-turn factor.
  directionMultiplier = sidewaysDirection * s < 0.0f ? modifiedOppositeTurnHelper : 1.0f;
  // With factors 1, 0.6 and 0.5, a steer of 0.5 and an acceleration of 15, the force is 2.25 along
  // `right`.
  targetForce = right * (directionMultiplier * velocityMultiplier * globalSpeedMultiplier) * s * modifiedHandlingAcceleration;
  model->AddForce(targetForce);
}

engine::Ref<NitroController> NitroController::instance_;

NitroController* NitroController::Instance() { return CachedInstance(instance_); }

void NitroController::Awake() {
  instance_ = this;
  playerCar = GetGameObject().GetComponent<VehicleBehaviour>();
}

void NitroController::FixedUpdate() {
  if (!useNitro) return;
  // The step that takes the reserve to 0 or below still returns here; the next one resets the
  // remainder to 0 and releases the throttle. A reserve of 200 at 0.35 per step lasts about 572
  // steps.
  if (nitroAmount > 0.0f) {
    nitroAmount -= wastagePerFrame;
    return;
  }
  nitroAmount = 0.0f;
  if (InputManager* input = InputManager::Instance()) input->OnActionInputRegistered(InputAction::Throttle, 0.0f);
  useNitro = false;
}

void NitroController::SetUseNitro(bool use) {
  useNitro = use;
  if (InputManager* input = InputManager::Instance()) input->OnActionInputRegistered(InputAction::Throttle, use ? 2.0f : 0.0f);
}

// The refill stops at the capacity: 248 + 5 gives 250.
void NitroController::NitroPicked() { nitroAmount = std::fmin(nitroCanCapacity, nitroAmount + refillAmount); }

}  // namespace game
