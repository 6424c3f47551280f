/*
 * The shared base collects the wheels, eases the body toward a pose derived from speed and
 * steering, and spins the wheels from their colliders. `StartModel` has to run first, since it
 * finds the vehicle behaviour without which the body and wheel steps return early, and it fills
 * the wheel lists. The car and the rider's bike then step in `Update`, the older bike in
 * `FixedUpdate`. Each adds its own animation: a crash clip run as a routine, a rider clip chosen
 * from speed and steering, or clips blended by the current lean.
 */
#include "src/world/model_behaviour.hpp"

#include <algorithm>
#include <cmath>

#include "src/foundation/util/layers.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/world/input_manager.hpp"
#include "src/world/lane_vehicle_contoller.hpp"
#include "src/world/vehicle_behaviour.hpp"

namespace game {

namespace {

// Null references are dropped and a wheel named in two lists is entered once, so it is not turned
// twice in a step.
void AddDistinct(std::vector<engine::Ref<engine::Transform>>& into, const std::vector<engine::Ref<engine::Transform>>& from) {
  for (const auto& wheel : from)
    if (wheel && std::find(into.begin(), into.end(), wheel) == into.end()) into.push_back(wheel);
}

}  // namespace

// The order front, back, other matters: `UpdateWheelRotation` pairs entry i with the vehicle's
// collider i and with `wheelRotations[i]`. Clearing both lists first lets this be called again
// without piling up entries.
void VehicleModel::InitWheels() {
  allWheelsTransform.clear();
  AddDistinct(allWheelsTransform, frontWheelsTransform);
  AddDistinct(allWheelsTransform, backWheelsTransform);
  AddDistinct(allWheelsTransform, otherWheelsTransform);
  wheelRotations.clear();
  for (const auto& wheel : allWheelsTransform) wheelRotations.push_back(wheel->LocalEulerAngles());
}

int VehicleModel::ColliderWheelCount() const {
  const VehicleBehaviour* car = vehicleBehaviour.Get();
  return car ? static_cast<int>(car->allWheels.size()) : 0;
}

void VehicleModel::StartModel(bool withController) {
  vehicleBehaviour = GetGameObject().GetComponent<VehicleBehaviour>();
  // The model may sit below the vehicle object, so the parents are searched when its own object
  // has no behaviour.
  if (!vehicleBehaviour) vehicleBehaviour = GetGameObject().GetComponentInParent<VehicleBehaviour>();
  if (withController) {
    vehicleController = GetGameObject().GetComponent<LaneVehicleContoller>();
    if (!vehicleController) vehicleController = GetGameObject().GetComponentInParent<LaneVehicleContoller>();
  }
  // The body step compares this copy with the car layer to recognise the player, so a later layer
  // change does not reach it by itself.
  thisLayer = GetGameObject().Layer();
  InitWheels();
  if (GameplayState* state = GameplayState::Instance())
    state->SteerStateChange.Add(this, &VehicleModel::HandleGameplayStateInstanceSteerStateChange);
}

void VehicleModel::UpdateBodyRotationWithYaw() {
  const VehicleBehaviour* car = vehicleBehaviour.Get();
  if (!car) return;
  // A maximum speed of 0 gives a ratio of 0, hence no roll, instead of a division by zero.
  const float ratio = car->maxVelocity != 0.0f ? car->Speed() / car->maxVelocity : 0.0f;
  const bool player = thisLayer == Layers::CarLayer();
  float steer = 0.0f;
  float yaw = modelNormalRotVec.y;
  if (player) {
    const InputManager* input = InputManager::Instance();
    const LaneVehicleContoller* driver = vehicleController.Get();
    steer = input ? input->SteerHelper() : 0.0f;
    yaw = driver ? driver->sidewaysDirection * 2.0f : 0.0f;
    // The yaw turns out at rate 3 and returns at a third of the fade speed, which is 1 by default.
    // The comparison with 0 works because the driver sets `sidewaysDirection` to exactly 0 inside
    // its steering dead zone.
    yRotSpeed = yaw != 0.0f ? 3.0f : (driver ? driver->handlingFadeSpeed / 3.0f : 1.0f);
  } else {
    steer = maxSteerAngle != 0.0f ? car->wheelAngle / maxSteerAngle : 0.0f;
  }
  // The lock changes only the targets; the easing below still runs and brings the body back to its
  // rest pose.
  if (useIdentityRotation) {
    targetModelRotVec = modelNormalRotVec;
    targetYRotationModelRotVec = modelNormalRotVec;
  } else {
    // The x part uses the steer's absolute value, so it tilts the same way in both turns, while z
    // follows the turn. With ratio 0.5, steer -0.8 and side rotation (4, 0, 10), x is 1.6 and z is
    // -4.
    targetModelRotVec = {ratio * std::fabs(steer) * bodySideRotation.x, modelNormalRotVec.y,
                         ratio * steer * bodySideRotation.z};
    targetYRotationModelRotVec = {modelNormalRotVec.x, yaw, modelNormalRotVec.z};
  }
  distRotation = targetModelRotVec;
  const float smooth = engine::Time::SmoothDeltaTime();
  if (player)
    if (engine::Transform* yawPart = yRotationModelTransform.Get())
      yaw_.TowardEuler(*yawPart, targetYRotationModelRotVec, engine::Mathf::Clamp01(smooth * yRotSpeed));
  // `doNotRotate` holds only the roll; the player's yaw above keeps easing.
  if (!doNotRotate)
    if (engine::Transform* rollPart = modelTransform.Get())
      roll_.TowardEuler(*rollPart, targetModelRotVec, engine::Mathf::Clamp01(2.0f * smooth));
}

void VehicleModel::UpdateWheelRotation() {
  const VehicleBehaviour* car = vehicleBehaviour.Get();
  if (!car) return;
  // Only the wheels both lists have turn: a model with more wheels than colliders keeps the
  // others still.
  const std::size_t count = std::min(allWheelsTransform.size(), car->allWheels.size());
  const float dt = engine::Time::DeltaTime();
  for (std::size_t i = 0; i < count; ++i) {
    const engine::WheelCollider* collider = car->allWheels[i].Get();
    engine::Transform* wheel = allWheelsTransform[i].Get();
    if (!collider || !wheel) continue;
    // At 90 rpm and a frame time of 0.02, divisor 60 adds 10.8 degrees and divisor 180 adds 3.6.
    // Keeping the angle within one turn stops it from growing until small steps lose precision.
    float angle = engine::Mathf::RemainderOfTurn(wheelRotations[i].x + dt * collider->Rpm() * 360.0f / wheelDivisor_);
    // A wheel rolling backward can leave a negative remainder, so -10 becomes 350.
    if (angle < 0.0f) angle += 360.0f;
    wheelRotations[i].x = angle;
    // The wheels of a car mostly share their angles.
    wheel->SetLocalRotation(wheelEuler_.Euler(wheelRotations[i]));
  }
}

void ModelBehaviour::Start() {
  StartModel(true);
  // A mismatch is only reported; the wheel step copes by turning the smaller number of wheels.
  if (static_cast<int>(allWheelsTransform.size()) != ColliderWheelCount()) engine::Debug::LogError(kWheelMismatch);
}

void ModelBehaviour::Update() {
  UpdateBodyRotation();
  UpdateWheelRotation();
}

void ModelBehaviour::CrashAnim() {
  // When a second crash comes during the clip, stopping the earlier routine leaves a single one in
  // charge of `doNotRotate`.
  StopRoutine("CrashAnimRoutine");
  StartRoutine("CrashAnimRoutine", CrashAnimRoutine());
}

engine::Routine ModelBehaviour::CrashAnimRoutine() {
  doNotRotate = true;
  if (engine::ClipPlayer* clip = crashAnim.Get()) {
    clip->Play();
    do {
      co_await engine::NextFixedStep{};
      // The clip can be destroyed while the routine is suspended, so the reference is read again
      // after each wait. A lost clip ends the loop and the roll is released.
      clip = crashAnim.Get();
    } while (clip && clip->IsPlaying());
  }
  doNotRotate = false;
}

void ModelBikeBehaviour::Start() {
  StartModel(true);
  if (static_cast<int>(allWheelsTransform.size()) != ColliderWheelCount()) engine::Debug::LogWarning(kWheelMismatch);
  // `RiderClip` relies on this order: 0 stop, 1 ride, 2 left, 3 right. The names are built once,
  // so a later change of `motorName` has no effect on them.
  clipNames_ = {"stop" + motorName, "ride" + motorName, "left" + motorName, "right" + motorName};
  if (engine::ClipPlayer* rider = bikerAnim.Get()) rider->Play();
}

const std::string& ModelBikeBehaviour::RiderClip() const {
  const PlayerCarsManager* cars = PlayerCarsManager::Instance();
  const VehicleBehaviour* player = cars ? cars->actualCar.vehicleBehaviour.Get() : nullptr;
  // The negated comparison sends a speed of exactly 10, or NaN, to the "stop" clip too.
  if (!player || !(player->Speed() > kRideSpeed)) return clipNames_[0];
  const LaneVehicleContoller* driver = cars->actualCar.laneVehicleController.Get();
  const float tolerance = driver ? driver->noHandlingTolerance : 0.1f;
  const InputManager* input = InputManager::Instance();
  const float steer = input ? input->SteerHelper() : 0.0f;
  if (steer < -tolerance) return clipNames_[2];
  if (steer > tolerance) return clipNames_[3];
  return clipNames_[1];
}

void ModelBikeBehaviour::Update() {
  if (const GameplayController* run = GameplayController::Instance(); run && run->gameOver) return;
  UpdateBodyRotation();
  UpdateWheelRotation();
  if (engine::ClipPlayer* rider = bikerAnim.Get()) rider->CrossFade(RiderClip(), kRiderFade);
}

void ModelBehaviourBike::Start() {
  StartModel(false);
  const std::string& name = GetGameObject().Name();
  clipNames_ = {"ride" + name, "left" + name, "right" + name};
  if (engine::ClipPlayer* bike = bikeAnimation.Get()) {
    bike->Play();
    for (const std::string& clip : clipNames_) bike->Blend(clip);
  }
}

void ModelBehaviourBike::UpdateBodyRotation() {
  const VehicleBehaviour* car = vehicleBehaviour.Get();
  if (!car) return;
  const float ratio = car->maxVelocity != 0.0f ? car->Speed() / car->maxVelocity : 0.0f;
  const float steer = maxSteerAngle != 0.0f ? car->wheelAngle / maxSteerAngle : 0.0f;
  if (useIdentityRotation) {
    targetModelRotVec = modelNormalRotVec;
  } else {
    // The z part has the opposite sign to the shared body step: ratio 0.5, steer 0.8 and a z
    // amplitude of 10 give -4.
    targetModelRotVec = {ratio * std::fabs(steer) * bodySideRotation.x, modelNormalRotVec.y,
                         -(ratio * steer * bodySideRotation.z)};
  }
  distRotation = targetModelRotVec;
  if (!doNotRotate)
    if (engine::Transform* rollPart = modelTransform.Get())
      roll_.TowardEuler(*rollPart, targetModelRotVec, engine::Mathf::Clamp01(2.0f * engine::Time::SmoothDeltaTime()));
}

std::array<float, 2> ModelBehaviourBike::LeanWeights() const {
  const engine::Transform* rollPart = modelTransform.Get();
  // This is the quaternion's z component, not an angle. A pure roll of 20 degrees gives sin(10°),
  // about 0.174, and with an amplitude of 20 the weight is about 0.0087, of the same order as
  // `kRideWeight`.
  const float q = rollPart ? rollPart->LocalRotation().z : 0.0f;
  // Without a roll amplitude the model never leans: no weight instead of a division by zero.
  if (bodySideRotation.z == 0.0f) return {0.0f, 0.0f};
  // The target's sign picks the side, while the size comes from the roll actually reached, so the
  // weight builds up as the body eases over.
  if (distRotation.z < 0.0f) return {0.0f, -q / bodySideRotation.z};
  return {q / bodySideRotation.z, 0.0f};
}

void ModelBehaviourBike::FixedUpdate() {
  UpdateBodyRotation();
  UpdateWheelRotation();
  if (engine::ClipPlayer* bike = bikeAnimation.Get()) {
    // The weights are read after the body step so that they match the roll just applied.
    const std::array<float, 2> lean = LeanWeights();
    bike->Blend(clipNames_[0], kRideWeight);
    bike->Blend(clipNames_[1], lean[0]);
    bike->Blend(clipNames_[2], lean[1]);
  }
}

}  // namespace game
