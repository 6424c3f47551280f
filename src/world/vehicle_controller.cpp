/*
 * Carries driver input to a car's steer, throttle and jump fields: GetInput fills three members,
 * and the following Update writes them out. The touch kind receives its throttle by event and
 * polls steer and jump, while RawSteerToward is a stateless helper that turns a target position
 * into a signed steer.
 */
#include "src/world/vehicle_controller.hpp"

#include <cmath>
#include <limits>

#include "src/world/vehicle_behaviour.hpp"

namespace game {

namespace {
constexpr float kSteerDeadZone = 0.0075f;
}

void VehicleController::Start() { vehicleBehaviour = GetGameObject().GetComponent<VehicleBehaviour>(); }

void VehicleController::Update() {
  if (VehicleBehaviour* car = vehicleBehaviour.Get()) {
    // Inside the dead zone the car keeps its last steer. A NaN input fails the comparison too, so
    // it is not copied.
    if (std::fabs(steerInput) > kSteerDeadZone) car->steer = maxSteer * steerInput;
    if (std::isnan(car->steer)) {
      car->steer = 0.0f;
      if (!nanReported_)
        engine::Debug::LogWarning(GetGameObject().Name() + ": the steer was not a number; it is set to 0");
      nanReported_ = true;
    }
    car->throttle = throttleInput;
    car->jump = jumpInput;
  }
  GetInput(throttleInput, steerInput, jumpInput);
}

float VehicleController::RawSteerToward(const engine::Transform& self, engine::Vector3 target, float previousRaw) {
  const engine::Vector3 dir = (target - self.Position()).Normalized();
  const float c = engine::Vector3::Cross(dir, self.Forward()).y;
  const float r = engine::Vector3::Dot(self.Right(), dir);
  constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
  // The sign of c tells the side: facing +z with the target toward +x, c is -1 and the result is
  // +1. Dead ahead, both c and r are 0 and the previous value stays.
  if (c > kSmallest) return -std::fabs(r);
  if (c < -kSmallest) return std::fabs(r);
  if (r < 0.0f) return 1.0f;
  return previousRaw;
}

void TouchController::Awake() {
  if (InputManager* input = InputManager::Instance())
    input->ActionInputRegistered.Add(this, [this](InputAction action, float value) {
      if (action == InputAction::Throttle) throttle = value;
    });
}

void TouchController::GetInput(float& throttleValue, float& steerValue, float& jumpValue) {
  const InputManager* input = InputManager::Instance();
  throttleValue = throttle;
  steerValue = input ? input->SteerInput() : 0.0f;
  jumpValue = input ? input->JumpInput() : 0.0f;
}

}  // namespace game
