/*
 * Drives a vehicle by turning its throttle, steer and jump values into forces and wheel angles in
 * each physics step. FixedUpdate idles until Begin clears the wait flag; it then measures ground
 * contact and speed once and hands them through velocity_ and isGrounded to the steps that follow.
 * The push depends on how far the speed is from the target DriveFor picks. LowSpeed changes the
 * limits behind those targets, and CollisionAction suspends push and steering through noVelocity.
 */
#include "src/world/vehicle_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/right_angle.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/world/input_manager.hpp"

namespace game {

namespace {

constexpr float kKmhPerMs = 3.6f;
constexpr float kLowMax = 10.0f;
constexpr float kLowMin = 5.0f;

void AddDistinct(std::vector<engine::Ref<engine::WheelCollider>>& into,
                 const std::vector<engine::Ref<engine::WheelCollider>>& from) {
  for (const auto& wheel : from)
    if (wheel && std::find(into.begin(), into.end(), wheel) == into.end()) into.push_back(wheel);
}

// 1 - 3.6 v / target without a division by zero: no target, no share.
float MissingShare(float velocity, float target) { return target != 0.0f ? 1.0f - kKmhPerMs * velocity / target : 0.0f; }

}  // namespace

void VehicleBehaviour::Awake() {
  trans = &GetTransform();
  body = GetGameObject().GetComponent<engine::Rigidbody>();
  if (modelTrans) {
    modelOryginScale = modelTrans->LocalScale();
    modelSmallScale = modelOryginScale * 0.5f;
  }
  if (immortalParticles) immortalParticles->SetActive(false);
  // The centre of mass is given in the vehicle's own space, hence the conversion of the marker's
  // world position.
  if (centerOfGravity && body) body->centerOfMass = GetTransform().InverseTransformPoint(centerOfGravity->Position());
  allWheels.clear();
  AddDistinct(allWheels, frontWheels);
  AddDistinct(allWheels, backWheels);
  AddDistinct(allWheels, otherWheels);
  skidIdPL = skidIdPP = skidIdTL = skidIdTP = -1;
  if (GameplayController* run = GameplayController::Instance())
    run->GameStartedEvent.Add(this, [this](float minSpeed, float maxSpeed) {
      originMinVelocity = minSpeed;
      originMaxVelocity = maxSpeed;
    });
  RegisterMessage("Begin", [this](std::string_view) { Begin(); });
  const TimeOffersController* offers = TimeOffersController::Instance();
  const GameplayState* state = GameplayState::Instance();
  // This local is the delay in seconds and hides the member flag of the same name, which Begin
  // clears. Without an offers controller it is 3; a time scale of 1.5 and a multiplier of 1 make
  // it 4.5.
  const float wait = offers ? offers->timeForTimeOffers : 3.0f;
  Invoke("Begin", wait * GameplayState::TimeScale() * (state ? state->HighSpeedMultiplier() : 1.0f));
}

void VehicleBehaviour::Start() {
  if (GetGameObject().Layer() == Layers::CarLayer() && !rend) engine::Debug::LogError("Unassigned rend variable!");
}

void VehicleBehaviour::Begin() {
  wait = false;
  if (GetGameObject().Layer() == Layers::CarLayer())
    if (TimeOffersController* offers = TimeOffersController::Instance()) offers->HideTimeOffers();
}

// Gives the target speed in km/h and a factor on the force; braking outranks the throttle. With
// limits of 60 and 100, throttle 2 aims at 100, throttle 1 at 120 and other values at 60.
VehicleBehaviour::Drive VehicleBehaviour::DriveFor(float throttleValue) const {
  if (isBreaking) return {breakForceMultiplier * minVelocity, 2.0f};
  if (throttleValue == 2.0f) return {maxVelocity, 1.5f};
  if (throttleValue == 1.0f) return {1.2f * maxVelocity, 1.5f};
  return {minVelocity, 1.0f};
}

float VehicleBehaviour::ForceShare(float throttleValue, float velocity) const {
  // The braking share follows the speed and fades to zero at a standstill, so it does not push the
  // vehicle backwards. With a minVelocity of 36, 5 m/s gives -0.5 and 10 m/s gives -1; the clamp
  // below does not apply here, so 20 m/s gives -2.
  if (throttleValue < 0.0f) return minVelocity != 0.0f ? -kKmhPerMs * velocity / minVelocity : 0.0f;
  // At a target of 72 km/h, 10 m/s (36 km/h) gives 0.5, 20 m/s gives 0, and 50 m/s gives -1.5,
  // clamped to -1: above the target the force slows the vehicle.
  return engine::Mathf::Clamp(MissingShare(velocity, DriveFor(throttleValue).target), -1.0f, 1.0f);
}

void VehicleBehaviour::FixedUpdate() {
  if (wait) return;
  if (const GameplayController* run = GameplayController::Instance(); run && run->gameOver) return;
  // Every reference is looked up once per step: nothing in the step destroys objects.
  isGrounded = std::all_of(allWheels.begin(), allWheels.end(), [](const engine::Ref<engine::WheelCollider>& wheel) {
    const engine::WheelCollider* live = wheel.Get();
    // A wheel that no longer exists counts as grounded, so it cannot keep the vehicle in the air
    // for good. All live wheels must touch.
    return !live || live->IsGrounded();
  });
  engine::Rigidbody* rigid = body.Get();
  velocity_ = rigid ? rigid->velocity.Magnitude() : 0.0f;
  UpdateVelocity(rigid);
  UpdateSteering();
  UpdateJumping(rigid);
  UpdateParameters(rigid);
}

void VehicleBehaviour::UpdateVelocity(engine::Rigidbody* rigid) {
  if (noVelocity || !rigid) return;
  float factor = 1.0f;
  // A negative throttle has no target: speedStep keeps its last value and the factor stays 1.
  if (throttle >= 0.0f) {
    const Drive drive = DriveFor(throttle);
    speedStep = drive.target;
    factor = drive.factor;
  }
  speedMultiplier = ForceShare(throttle, velocity_);
  rigid->AddForce(GetTransform().Forward() * (speedMultiplier * forceMaxMultiplier * factor));
}

void VehicleBehaviour::UpdateSteering() {
  if (noVelocity || steer == 0.0f || !(velocity_ > 0.0f)) return;
  const float speedShare = maxVelocity != 0.0f ? kKmhPerMs * velocity_ / maxVelocity : 0.0f;
  // Steering weakens with speed. At 15 m/s (54 km/h), a maxVelocity of 108 and a steerHelper of
  // 0.4, the multiplier is 1 - 0.5 * 0.4 = 0.8; full steer with a steerMultiplier of 10 then turns
  // the wheels by 8 degrees.
  dynamicSteerMultiplier = 1.0f - speedShare * steerHelper;
  targetRotation = engine::Quaternion::Euler(0.0f, steerMultiplier * steer * dynamicSteerMultiplier, 0.0f);
  wheelAngle = steer * dynamicSteerMultiplier * steerMultiplier;
  for (const auto& wheel : frontWheels)
    if (engine::WheelCollider* live = wheel.Get()) live->steerAngle = wheelAngle;
}

void VehicleBehaviour::UpdateJumping(engine::Rigidbody* rigid) {
  if (jump == 1.0f && !isJumping && isGrounded && rigid) {
    isJumping = true;
    rigid->AddForce(engine::Vector3::Up() * jumpForce, engine::ForceMode::Impulse);
  }
  if (isJumping && isGrounded) isJumping = false;
}

void VehicleBehaviour::UpdateParameters(const engine::Rigidbody* rigid) {
  deltaVelocity = velocity_ - lastVelocity;
  const float step = engine::Time::FixedDeltaTime();
  // The change over one physics step: 0.1 m/s gained in 0.02 s is 5 m/s². A step of zero gives 0
  // instead of a division by zero.
  acceleration_ = step > 0.0f ? deltaVelocity / step : 0.0f;
  lastVelocity = velocity_;
  const engine::Vector3 moving = rigid ? rigid->velocity : engine::Vector3::Zero();
  driveDirection_ = engine::AngleBelowRight(moving, GetTransform().Forward()) ? 1.0f : -1.0f;
}

void VehicleBehaviour::OnTriggerStay(engine::Collider& other) {
  if (other.GetGameObject().Layer() != Layers::BarrierLayer()) return;
  skidIdPL = skidIdPP = skidIdTL = skidIdTP = -1;
  // The sides are compared on the world x axis; exactly one flag ends up set, and equal positions
  // count as left.
  const bool right = other.GetTransform().Position().x > GetTransform().Position().x;
  isCollidingWithRightBarrier = right;
  isCollidingWithLefttBarrier = !right;
}

void VehicleBehaviour::LowSpeed(bool active) {
  if (active) {
    // Saved only on the first activation. A repeated call would otherwise store 10 and 5 as the
    // limits to come back to.
    if (!lowSpeed_) {
      limitsBeforeLowMax_ = maxVelocity;
      limitsBeforeLowMin_ = minVelocity;
    }
    lowSpeed_ = true;
    maxVelocity = kLowMax;
    minVelocity = kLowMin;
    return;
  }
  // Each limit is restored on its own: the run's value if above 0, else the one saved before low
  // speed, else the present one. With a run maximum of 120, a run minimum of 0 and a saved minimum
  // of 40, the car gets 120 and 40.
  const GameplayController* run = GameplayController::Instance();
  const float runMax = run ? run->CurrentGameModeParameters().maxSpeed : 0.0f;
  const float runMin = run ? run->ActualMinSpeed() : 0.0f;
  // The run's limits are 0 unless a mode sets them: a car without limits would divide by zero.
  if (runMax > 0.0f) {
    maxVelocity = runMax;
  } else if (lowSpeed_) {
    maxVelocity = limitsBeforeLowMax_;
  }
  if (runMin > 0.0f) {
    minVelocity = runMin;
  } else if (lowSpeed_) {
    minVelocity = limitsBeforeLowMin_;
  }
  // Cleared last, because both choices above still read it.
  lowSpeed_ = false;
}

void VehicleBehaviour::SetMegaSpeedActive(bool isActive) {
  GuiController* gui = GuiController::Instance();
  InputManager* input = InputManager::Instance();
  GameplayState* state = GameplayState::Instance();
  if (isActive) {
    if (gui) gui->lockSteeringButtons = true;
    // DriveFor looks at braking before the throttle, so a brake still held would outweigh the
    // throttle value of 2.
    isBreaking = false;
    if (input) input->OnActionInputRegistered(InputAction::Throttle, 2.0f);
    if (state) state->SetHighSpeedTimeScaleActive(true);
  } else {
    if (state) state->SetHighSpeedTimeScaleActive(false);
    if (input) input->OnActionInputRegistered(InputAction::Throttle, 0.0f);
    if (gui) gui->lockSteeringButtons = false;
  }
}

void VehicleBehaviour::SetSmallCarActive(bool isActive) {
  // The running routine watches this flag, so switching off only clears it and the model grows
  // back by itself.
  smallCarInUse = isActive;
  if (!isActive) return;
  // A routine still running is stopped first, or two of them would set the model's scale in the
  // same steps.
  StopRoutine("SmallCarCor");
  StartRoutine("SmallCarCor", SmallCarCor());
}

engine::Routine VehicleBehaviour::SmallCarCor() {
  engine::Transform* model = modelTrans.Get();
  if (!model) co_return;
  const float full = modelOryginScale.x;
  const float small = modelSmallScale.x;
  const int steps = std::max(scaleSteeps, 1);
  // A model that is already small, as when the effect is renewed, skips the shrinking and goes
  // straight to the wait.
  if (model->LocalScale().x != small) {
    for (int i = 0; i < steps; ++i) {
      // The fraction stops one step short of 1: from 1 to 0.5 in 5 steps the scale runs 1, 0.9,
      // 0.8, 0.7, 0.6, and the stored small scale set after the loop completes it. The steps are
      // uniform, built from x alone; the stored vector brings back the model's own proportions.
      model->SetLocalScale(engine::Vector3::One() * engine::Mathf::Lerp(full, small, static_cast<float>(i) / steps));
      co_await engine::NextFixedStep{};
      // The model may be destroyed during a wait, so it is looked up again after each one.
      if (!(model = modelTrans.Get())) co_return;
    }
    model->SetLocalScale(modelSmallScale);
    co_await engine::NextFixedStep{};
  }
  while (smallCarInUse) co_await engine::NextFixedStep{};
  if (!(model = modelTrans.Get())) co_return;
  for (int j = 0; j < steps; ++j) {
    model->SetLocalScale(engine::Vector3::One() * engine::Mathf::Lerp(small, full, static_cast<float>(j) / steps));
    co_await engine::NextFixedStep{};
    if (!(model = modelTrans.Get())) co_return;
  }
  model->SetLocalScale(modelOryginScale);
}

void VehicleBehaviour::CollisionAction(bool isCollision, engine::Vector3 hitDirectionNormalized, bool stopVehicle) {
  if (isCollision) {
    // Holds off UpdateVelocity and UpdateSteering until a call with isCollision false clears it.
    noVelocity = true;
    // Sends the vehicle back against the hit direction at 3 m/s: a hit along (0, 0, 1) gives (0,
    // 0, -3).
    if (stopVehicle && body) body->velocity = -hitDirectionNormalized * 3.0f;
    return;
  }
  if (stopVehicle && body) body->velocity = engine::Vector3::Zero();
  noVelocity = false;
}

}  // namespace game
