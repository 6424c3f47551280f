/*
 * Moves the player's bike one physics step at a time and layers the crash, restart and nitro on
 * top of that step. UpdatePosition advances the base pose along the road, has the Calculate
 * methods turn throttle and laneIndex into speed, steer and totalShift, then writes the pose plus
 * the sideways shift. GetInput polls the throttle, while InputChanged picks the lane when the
 * input event fires. The routines write the same speed and totalShift between steps, so
 * steerLocked and pauseAccelerationInputs tell the step when to leave those values to them. Start
 * must run first, since it loads the driving figures and the ray mask.
 */
#include "src/run/driving/player_vehicle_controller.hpp"
#include "engine/core/routine_reserve.hpp"

#include <limits>

#include "engine/physics/physics.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/presentation/camera_controller.hpp"
#include "src/world/enemy_car_controler.hpp"
#include "src/world/enemy_cars_manager.hpp"
#include "src/world/police.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

engine::Ref<PlayerVehicleController> PlayerVehicleController::instance_;

namespace {

constexpr float kRayHeight = 1.5f;          // rays start this far above the body
constexpr float kFollowRayLength = 30.0f;   // the slower-car rule looks this far ahead
constexpr float kFollowNearDistance = 9.0f; // at or within it the bike takes the car's speed
constexpr float kTutorialRayLength = 200.0f;
// With police on the tail the bike settles 5% above the followed car's speed: behind a car at 60
// it holds 63.
constexpr float kPoliceTailFactor = 1.05f;
constexpr float kFinishedFloorSpeed = 20.0f;
constexpr float kCrashShiftShare = 0.275f;  // the shift slides to this share of maxShift
constexpr float kResetAnimStartZ = -15.0f;

}  // namespace

PlayerVehicleController* PlayerVehicleController::Instance() { return CachedInstance(instance_); }

EnemyCarControler* PlayerVehicleController::CollisionEnemy() const { return collisionEnemy_.Get(); }

engine::Transform* PlayerVehicleController::MovingTransform() {
  // The first answer sticks: if this is called before the body is known, the object's own
  // transform stays in use even once a body exists.
  if (engine::Transform* cached = movingTransform_.Get()) return cached;
  engine::Rigidbody* body = VehiclePhysicsBody();
  engine::Transform* moving = body ? &body->GetTransform() : &GetTransform();
  movingTransform_ = moving;
  return moving;
}

void PlayerVehicleController::Start() {
  // The crash, restart and nitro routines, ready before the first crash.
  engine::ReserveRoutineFrames(1, [this] { return SmoothShiftReset(); });
  engine::ReserveRoutineFrames(1, [this] { return ResetAnim(); });
  engine::ReserveRoutineFrames(1, [this] { return StartNitroCoro(); });
  engine::ReserveRoutineFrames(1, [this] { return StopNitroCoro(); });
  layerMask = 1 << Layers::EnemyCarLayer();
  OnLevelStarted.Raise();
  if (GameplayController* run = GameplayController::Instance()) run->GameStart();
  GetParameters();
  if (engine::Rigidbody* body = VehiclePhysicsBody()) playerTransform = &body->GetGameObject();
  PositionOnTrackElement::Start();
  camera_ = CameraController::Instance();
  collisions_ = GetGameObject().GetComponent<CollisionService>();
  ResetShift();
  if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance()) {
    powerUps->eventPowerUpPicked.Add(this, [this](UpgradesController::UpgradeType type) {
      if (type == UpgradesController::UpgradeType::Nitro) StartNitro();
    });
    powerUps->eventPowerUpFinished.Add(this, [this](UpgradesController::UpgradeType type) {
      if (type == UpgradesController::UpgradeType::Nitro) StopNitro();
    });
  }
  // A standing start holds the sideways movement until CalculateSpeed finds the bike at minSpeed
  // or faster.
  if (speed == 0.0f) steerLockedForStart = true;
  InputReceiver::OnInputChange.Add(this, [this](bool on) { InputChanged(on); });
}

void PlayerVehicleController::GetParameters() {
  int vehicle = Values::vehicle.Value();
  if (Conf::GetVehicleSpeed(vehicle) <= 0.0f) {
    engine::Debug::LogWarning("PlayerVehicleController: vehicle " + std::to_string(vehicle) +
                              " has no driving figures; using vehicle 0");
    vehicle = 0;
  }
  const float s = Conf::GetVehicleSpeed(vehicle);
  const float h = Conf::GetVehicleHandling(vehicle);
  // One figure sets both the top speed and the gain per physics step: 1.2 gives a maxSpeed of 180
  // and adds 1.2 per step under throttle.
  maxSpeed = s * 150.0f;
  acceleration = s;
  minSpeed = Conf::minSpeed;
  defaultSpeed = 70.0f;
  brake = 2.0f;
  // Both copies are needed: ModifyHandling scales from defaultHandling, so repeated calls replace
  // each other instead of multiplying up.
  handling = defaultHandling = h;
}

void PlayerVehicleController::ResetShift() {
  // Jumps straight to the lane's offset without steering there; laneIndex 2 with a maxShift of
  // 11.5 gives 0.25 x 11.5 = 2.875 to the right.
  totalShift = shifts[static_cast<std::size_t>(laneIndex)] * maxShift;
  shift = MovingTransform()->Right() * totalShift;
}

void PlayerVehicleController::GetInput() { throttle = InputReceiver::InputOn() ? 1.0f : 0.0f; }

void PlayerVehicleController::InputChanged(bool on) {
  // A release while already in the right-hand position, as after a restart, must not start another
  // swing outward.
  if (!on && laneIndex == 2) return;
  laneIndex = on ? 1 : 2;
  targetSteer = on ? -1.0f : 1.0f;
  if (laneChangeType == LaneChangeType::OuterShift) {
    // The faster the bike, the further it swings past its lane before settling. With defaultSpeed
    // 70, a press at 110 gives t = 0.25, so the aim is -0.375 of maxShift instead of -0.25; at 150
    // it is halfway to the outer position. laneIndex is 1 or 2 here, which keeps outer within 0 to
    // 3.
    const float t = (speed - defaultSpeed) / (150.0f - defaultSpeed) * 0.5f;
    const int outer = laneIndex + static_cast<int>(targetSteer);
    outerShift = Mathf::Lerp(shifts[static_cast<std::size_t>(laneIndex)], shifts[static_cast<std::size_t>(outer)], t) *
                 maxShift;
    outerShiftReached = false;
  }
}

void PlayerVehicleController::UpdatePosition() {
  if (!currentElement) return;
  engine::Transform* moving = MovingTransform();
  if (!prevPosition) prevPosition = moving->Position();
  IncreaseDistance(engine::Time::FixedDeltaTime() * speed, kAdvanceLevel);
  // Checked again because the advance works on the current piece; without one there is no pose to
  // take, and prevPosition keeps its value for the next full step.
  if (!currentElement) return;
  Vector3 p;
  Quaternion r;
  GetPose(p, r);

  UpdateTutorial();
  CalculateSpeed();
  CalculateSteer();
  CalculateShift();
  // Must follow CalculateSteer, which writes slide_ itself and would overwrite the forced slide.
  if (forceSlide) slide_ = 1.0f;

  WritePose(p + shift, r);
  if (engine::GameObject* target = cameraTarget.Get()) {
    const CameraController* camera = camera_.Get();
    const float follow = camera ? camera->followVehiclePercentage : 0.0f;
    // At 0 the camera target stays on the base lane, at 1 it moves sideways with the bike, and
    // values between follow in part.
    target->GetTransform().SetPosition(p + shift * follow);
    target->GetTransform().SetRotation(r);
  }

  const Vector3 bodyPosition = moving->Position();
  distance_ += Vector3::Distance(bodyPosition, *prevPosition);
  if (!levelFinished_) levelProgress_ = Mathf::Clamp01(distance_ / Values::RequiredDistance());
  if (levelProgress_ >= 1.0f && !levelFinished_) {
    // Set before the event is raised, so handlers already see Finished() as true and the event
    // cannot repeat. The slow-down in CalculateSpeed begins with the next step, as this step's
    // speed is already computed.
    levelFinished_ = true;
    OnLevelCompleted.Raise();
  }
  prevPosition = bodyPosition;
}

// hitDistance is written as soon as the ray hits a collider, even if no mover is found on it; on a
// miss it keeps the caller's value. The const_cast is there because MovingTransform may fill its
// cache.
PlayerTrackController* PlayerVehicleController::MoverAhead(float maxDistance, float& hitDistance) const {
  engine::Transform* moving = const_cast<PlayerVehicleController*>(this)->MovingTransform();
  const Vector3 origin = moving->Position() + moving->Up() * kRayHeight;
  const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(origin, moving->Forward(), maxDistance, layerMask);
  if (!hit || !hit->collider) return nullptr;
  hitDistance = hit->distance;
  return hit->collider->GetGameObject().GetComponentInParent<PlayerTrackController>();
}

bool PlayerVehicleController::PoliceOnTail() const { return Police::tail; }

void PlayerVehicleController::UpdateTutorial() {
  if (Values::level.Value() != 1 || levelFinished_ || isVehicleInactive) {
    tutorialState.reset();
    return;
  }
  float distance = 0.0f;
  const PlayerTrackController* car = MoverAhead(kTutorialRayLength, distance);
  if (!car) {
    tutorialState.reset();
    return;
  }
  tutorialState = car->lane == 2 ? TutorialState::TapAndHold : TutorialState::Release;
}

void PlayerVehicleController::CalculateSpeed() {
  const float v = speed;
  // Holding the throttle skips the follow rule, so the bike can accelerate while it swings out to
  // pass.
  if (!isVehicleInactive && throttle <= 0.0f) {
    float hitDistance = 0.0f;
    const PlayerTrackController* car = MoverAhead(kFollowRayLength, hitDistance);
    const float m = PoliceOnTail() ? kPoliceTailFactor : 1.0f;
    if (car && car->lane == 2 && v > m * car->speed) {
      // The speed at first contact is kept as the upper end of the blend. Using the current speed
      // instead would shrink that end each step and brake the bike too early.
      if (rayEnterSpeed < 0.0f) rayEnterSpeed = v;
      // The blend depends on distance alone: at 30 the bike keeps its entry speed, at 19.5 it is
      // halfway between the two speeds, and at 9 or less it matches the car's speed times m.
      speed = Mathf::Lerp(m * car->speed, rayEnterSpeed,
                          Mathf::Clamp01((hitDistance - kFollowNearDistance) / (kFollowRayLength - kFollowNearDistance)));
      forceSlide = (speed - v) < -5.0f;
      return;
    }
  }
  // Reached only when no car is being followed, so the next one records a fresh entry speed.
  rayEnterSpeed = -1.0f;
  if (levelFinished_) {
    speed = Mathf::Max(speed - acceleration, kFinishedFloorSpeed);
    forceSlide = speed > kFinishedFloorSpeed;
    return;
  }
  forceSlide = false;
  if (speed < minSpeed) {
    // Pulling away uses 0.3 of the normal gain and ignores the throttle, so the bike reaches
    // minSpeed without input.
    speed = Mathf::Clamp(speed + acceleration * 0.3f, 0.0f, maxSpeed);
    return;
  }
  steerLockedForStart = false;
  // After a crash or during nitro the routines own the speed; going on would clamp a boosted speed
  // to maxSpeed in one step.
  if (steerLocked || pauseAccelerationInputs) return;
  if (throttle > 0.0f) {
    speed = Mathf::Clamp(speed + acceleration, minSpeed, maxSpeed);
  } else if (Mathf::Abs(defaultSpeed - v) > acceleration) {
    // Closes 1% of the gap per step, so at 170 with a cruising speed of 70 the step loses 1. The
    // last stretch snaps, as the blend alone would never arrive.
    speed = Mathf::Lerp(speed, defaultSpeed, 0.01f);
  } else {
    speed = defaultSpeed;
  }
}

void PlayerVehicleController::CalculateSteer() {
  const float goal = shifts[static_cast<std::size_t>(laneIndex)] * maxShift;
  switch (laneChangeType) {
    case LaneChangeType::Standard: {
      const float d = goal - totalShift;
      // The dead zone of 0.5 keeps the bike from flipping between left and right around its goal.
      targetSteer = Mathf::Abs(d) > 0.5f ? Mathf::Sign(d) : 0.0f;
      steer = Mathf::Lerp(steer, targetSteer, engine::Time::FixedDeltaTime() * 10.0f);
      // The slide shows while steer still points the old way after the target has changed, until
      // the blend has caught up.
      slide_ = (Mathf::Sign(targetSteer) != Mathf::Sign(steer) && Mathf::Abs(targetSteer - steer) > 0.01f) ? 1.0f : 0.0f;
      break;
    }
    case LaneChangeType::Smooth:
      // Full steering until 2 units from the goal, then easing off in proportion: 1 unit away
      // gives 0.5.
      steer = targetSteer = Mathf::Clamp((goal - totalShift) * 0.5f, -1.0f, 1.0f);
      break;
    case LaneChangeType::OuterShift: {
      // First heads for the outer point, then for the lane. The second leg uses half the gain, so
      // it starts easing 4 units out instead of 2.
      if (!outerShiftReached && Mathf::Abs(outerShift - totalShift) <= 0.5f) outerShiftReached = true;
      const float aim = outerShiftReached ? goal : outerShift;
      const float gain = outerShiftReached ? 0.25f : 0.5f;
      steer = targetSteer = Mathf::Clamp((aim - totalShift) * gain, -1.0f, 1.0f);
      if (laneIndex <= 1) {
        slide_ = goal - totalShift > 0.3f ? -1.0f : 0.0f;
      } else {
        slide_ = totalShift - goal > 0.3f ? 1.0f : 0.0f;
      }
      break;
    }
  }
}

void PlayerVehicleController::CalculateShift() {
  // Sent before the lock check so that the camera also follows the shift while a crash routine
  // moves it.
  if (CameraController* camera = camera_.Get()) camera->SetDelta(Mathf::Clamp01((5.0f - shift.x) / 10.0f));
  if (steerLocked || steerLockedForStart) return;
  // Maps minSpeed to 0.5 and maxSpeed to 1. With 50 and 200, c is 1/3, so a speed of 125 gives 1/3
  // + 0.625 x 2/3 = 0.75. maxSpeed must be non-zero and differ from minSpeed, or these divisions
  // break down.
  const float ratio = minSpeed / maxSpeed;
  const float c = (0.5f - ratio) / (1.0f - ratio);
  const float q = Mathf::Clamp(c + (speed / maxSpeed) * (1.0f - c), 0.5f, 1.0f);
  // Steering against the current sideways movement acts three times as fast, so a change of lane
  // doesn't drift on the old way.
  const float reversal = (steer != 0.0f && Mathf::Sign(steer) != Mathf::Sign(shiftMultiplier)) ? 3.0f : 1.0f;
  shiftMultiplier = Mathf::Lerp(shiftMultiplier, q * steer * maxShiftMultiplier * handling,
                                engine::Time::FixedDeltaTime() * handling * reversal * handlingSmooth);
  bool edgeHit = false;
  if ((shiftMultiplier > 0.0f && totalShift > maxShift) || (shiftMultiplier < 0.0f && totalShift < -maxShift)) {
    shiftMultiplier = 0.0f;
    edgeHit = true;
  }
  // With barrierCollision set, movement toward the middle is held while movement outward stays
  // possible.
  if (barrierCollision &&
      ((totalShift < 0.0f && shiftMultiplier > 0.0f) || (totalShift > 0.0f && shiftMultiplier < 0.0f))) {
    shiftMultiplier = 0.0f;
  }
  totalShift += shiftMultiplier;
  shift = MovingTransform()->Right() * totalShift;
  if (edgeHit)
    if (CollisionService* collisions = collisions_.Get()) collisions->RegisterCollision(Layers::BarrierLayer());
}

void PlayerVehicleController::VehicleCollision(EnemyCarControler* collisionVehicle) {
  OnVehicleCollision.Raise();
  VehicleCollisionEvent.Raise();
  isVehicleInactive = true;
  // A car still held from an earlier crash goes back to the traffic first, so none is stranded.
  if (collisionVehicle != collisionEnemy_.Get()) ReleaseHeldCar();

  engine::GameObject* bikeModel = model.Get();
  engine::Rigidbody* carBody = nullptr;
  if (collisionVehicle && collisionVehicle->TrackController())
    carBody = collisionVehicle->TrackController()->GetGameObject().GetComponentInChildren<engine::Rigidbody>(true);
  if (carBody) {
    collisionEnemy_ = collisionVehicle;
    collisionVehicle->dontDestroy = true;
    if (bikeModel) bikeModel->GetTransform().SetParent(&carBody->GetTransform(), true);
  } else if (bikeModel) {
    bikeModel->GetTransform().SetParent(nullptr, true);
  }

  // ResetAnim writes the model's local position each frame and would drag it to the origin of its
  // new parent.
  StopRoutine("ResetAnim");
  StopRoutine("SmoothShiftReset");
  StartRoutine("SmoothShiftReset", SmoothShiftReset());
  // Hands totalShift to SmoothShiftReset, since CalculateShift returns early while this is set.
  steerLocked = true;
}

void PlayerVehicleController::ReleaseHeldCar() {
  EnemyCarControler* car = collisionEnemy_.Get();
  collisionEnemy_.Reset();
  if (!car) return;
  car->dontDestroy = false;
  if (EnemyCarsManager* traffic = EnemyCarsManager::Instance()) {
    traffic->DisableEnemy(car);
  } else {
    car->Disable();
  }
}

engine::Routine PlayerVehicleController::SmoothShiftReset() {
  const float goal = kCrashShiftShare * maxShift;
  while (true) {
    totalShift = Mathf::Lerp(totalShift, goal, engine::Time::SmoothDeltaTime() * 5.0f);
    shift = MovingTransform()->Right() * totalShift;
    // With lives left the slide ends within 0.1 of its goal. With none left it never ends by
    // itself and keeps braking, by 30 x acceleration per second down to 0.01, until RestartVehicle
    // or another crash stops it.
    if (Conf::lives != 0) {
      if (Mathf::Abs(totalShift - goal) < 0.1f) {
        co_await engine::NextFrame{};
        co_return;
      }
    } else {
      speed = Mathf::Clamp(speed - acceleration * engine::Time::DeltaTime() * 30.0f, 0.01f,
                           std::numeric_limits<float>::max());
    }
    co_await engine::NextFrame{};
  }
}

void PlayerVehicleController::RestartVehicle() {
  StopRoutine("SmoothShiftReset");
  // The model has to leave the hit car before ReleaseHeldCar disables that car, or it would still
  // be attached to it.
  if (engine::GameObject* bikeModel = model.Get()) {
    engine::GameObject* parent = playerTransform.Get();
    bikeModel->GetTransform().SetParent(parent ? &parent->GetTransform() : &GetTransform(), false);
    bikeModel->GetTransform().SetLocalPosition(Vector3::Zero());
    bikeModel->GetTransform().SetLocalRotation(Quaternion::Identity());
  }
  shiftMultiplier = 0.0f;
  steerLocked = false;
  steer = 0.0f;
  targetSteer = 0.0f;
  outerShift = 0.0f;
  laneIndex = 2;
  outerShiftReached = true;
  ReleaseHeldCar();
  if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance()) powerUps->InvicibleTurnOnAfterCrash();
  isVehicleInactive = false;
  // Raised once steering, lane and held car are restored, so handlers see a bike that is ready to
  // drive.
  OnReset.Raise();
  StopRoutine("ResetAnim");
  StartRoutine("ResetAnim", ResetAnim());
}

engine::Routine PlayerVehicleController::ResetAnim() {
  engine::GameObject* bikeModel = model.Get();
  if (!bikeModel) co_return;
  engine::Ref<engine::GameObject> held = bikeModel;
  bikeModel->GetTransform().SetLocalPosition({0.0f, 0.0f, kResetAnimStartZ});
  // The reference is read again each frame, so the routine ends quietly if the model disappears
  // while it waits.
  while (engine::GameObject* current = held.Get()) {
    engine::Transform& transform = current->GetTransform();
    const Vector3 local = Vector3::Lerp(transform.LocalPosition(), Vector3::Zero(), engine::Time::DeltaTime());
    // The blend slows as it nears zero, so the last hundredth is snapped; from -15, a frame of
    // 0.02 s moves the model to -14.7.
    if (local.z >= -0.01f) {
      transform.SetLocalPosition(Vector3::Zero());
      co_return;
    }
    transform.SetLocalPosition(local);
    co_await engine::NextFrame{};
  }
}

void PlayerVehicleController::VehicleOvertake() { OnOvertake.Raise(); }

void PlayerVehicleController::StartNitro() {
  pauseAccelerationInputs = true;
  StartRoutine("StartNitroCoro", StartNitroCoro());
}

void PlayerVehicleController::StopNitro() {
  // The ramp up must not go on fighting the ramp down.
  StopRoutine("StartNitroCoro");
  StartRoutine("StopNitroCoro", StopNitroCoro());
}

engine::Routine PlayerVehicleController::StartNitroCoro() {
  const float goal = Conf::nitroSpeedMultipler * maxSpeed;
  // The ramp keeps its own value, so whatever the physics step writes to speed in between is
  // overwritten at the end of the frame.
  float running = speed;
  while (true) {
    running = Mathf::Lerp(running, goal, engine::Time::SmoothDeltaTime());
    speed = running;
    if (Mathf::Abs(goal - running) <= acceleration) {
      speed = goal;
      co_return;
    }
    co_await engine::EndOfFrame{};
  }
}

engine::Routine PlayerVehicleController::StopNitroCoro() {
  float running = speed;
  while (true) {
    // Chosen anew each frame because the finger may go down or up during the ramp.
    const float goal = throttle > 0.0f ? maxSpeed : defaultSpeed;
    running = Mathf::Lerp(running, goal, engine::Time::SmoothDeltaTime());
    speed = running;
    // Released, the ramp ends once below maxSpeed and CalculateSpeed does the rest; held, it nears
    // maxSpeed from above and ends within one acceleration of it. Only then is normal speed
    // control let back in.
    if (running < maxSpeed || Mathf::Abs(goal - running) <= acceleration) {
      pauseAccelerationInputs = false;
      co_return;
    }
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
