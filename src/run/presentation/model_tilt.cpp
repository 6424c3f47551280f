/*
 * Poses the bike's visual parts each frame from the vehicle's sideways speed, throttle and speed:
 * lean, turn, pitch, wheel spin, tyre slip and the driver's clip. Awake finds the vehicle on the
 * same object, and without one Update does nothing. Power-ups arrive by two routes: events set the
 * nitro flag, while UpdateSlip asks the manager about invincibility each frame.
 */
#include "src/run/presentation/model_tilt.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

void ModelTilt::Awake() {
  vehicle_ = GetGameObject().GetComponent<PlayerVehicleController>();
  useDriverAnimation = static_cast<bool>(driverAnimation);
  if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance()) {
    powerUps_ = powerUps;
    powerUps->eventPowerUpPicked.Add(this, [this](UpgradesController::UpgradeType type) { OnPowerUp(type, true); });
    powerUps->eventPowerUpFinished.Add(this, [this](UpgradesController::UpgradeType type) { OnPowerUp(type, false); });
  }
  // With zero angles the lean would force its transform to no rotation each frame; switched off,
  // the transform keeps the rotation it has.
  if (sideRotation == Vector3::Zero()) sideRotationEnabled = false;
  if (forwardRotation == Vector3::Zero()) forwardRotationEnabled = false;
  rideClip_ = "ride" + animationName;
  leftClip_ = "left" + animationName;
  rightClip_ = "right" + animationName;
}

void ModelTilt::Start() {
  if (useDriverAnimation)
    if (engine::ClipPlayer* driver = driverAnimation.Get()) driver->Play();
}

void ModelTilt::OnPowerUp(UpgradesController::UpgradeType type, bool started) {
  if (type == UpgradesController::UpgradeType::Nitro) noBrakeSkidmarks = started;
}

void ModelTilt::ShakeAnimation() {
  // Counts each request, even one that starts nothing because a shake is still playing.
  ++shakeRequests_;
  engine::ClipPlayer* shake = anim.Get();
  if (shake && !shake->IsPlaying()) shake->Play();
}

void ModelTilt::Update() {
  const PlayerVehicleController* vehicle = vehicle_.Get();
  if (!vehicle) return;
  const float dt = engine::Time::SmoothDeltaTime();
  const float shiftMultiplier = vehicle->SidewaysSpeed();

  if (sideRotationEnabled) {
    const float ratio = vehicle->SidewaysSpeedPercentage();
    rotationRatio = ratio;
    if (engine::Transform* lean = modelTransform.Get()) {
      // The x angle takes the ratio's size and z its sign as well: side angles of (4, 0, 20) at a
      // ratio of -0.5 give (2, 0, -10), so the x tilt is the same to both sides.
      const Quaternion target = leanAngles_.Euler({Mathf::Abs(ratio) * sideRotation.x, 0.0f, ratio * sideRotation.z});
      if (rotationType == RotationType::RealTime) {
        lean->SetLocalRotation(target);
      } else {
        // The clamp caps the blend at 1: a frame of 0.02 s gives 0.2, and one of 0.1 s or longer
        // gives 1 and no more.
        lean_.Toward(*lean, target, Mathf::Clamp01(dt * 10.0f));
      }
    }
  }
  if (engine::Transform* turn = turnModelTransform.Get())
    turn_.TowardEuler(*turn, {0.0f, shiftMultiplier * turnRotation, 0.0f}, Mathf::Clamp01(dt * 10.0f));
  if (forwardRotationEnabled) {
    throttleMultiplier = Mathf::Lerp(throttleMultiplier, vehicle->Throttle(), dt * 10.0f);
    if (engine::Transform* pitch = throttleModelTransform.Get()) {
      // A negative throttle pitches the model twice as far: -0.5 gives a factor of -1, while 0.5
      // stays 0.5.
      const float factor = throttleMultiplier < 0.0f ? throttleMultiplier * 2.0f : throttleMultiplier;
      pitch->SetLocalRotation(pitchAngles_.Euler(forwardRotation * factor));
    }
  }
  wheelSpin_.Turn(wheels, vehicle->speed);

  UpdateSlip(*vehicle);
  if (useDriverAnimation) UpdateDriverAnimation(*vehicle);
}

// The first matching case wins. Disabled marks or invincibility give no slip, and an outer shift
// slips only during the slide itself. Otherwise each sliding frame refills a counter that holds
// the slip on for kSlipFrames more frames. The first two cases leave the counter as it is, so a
// remainder can run down later.
void ModelTilt::UpdateSlip(const PlayerVehicleController& vehicle) {
  const PowerUpsManagerNew* powerUps = CachedOnly(powerUps_);
  const bool invincible = powerUps && powerUps->isInvicible;
  const bool sliding = vehicle.Slide() != 0.0f;
  float slip = 0.0f;
  if (!skidMarksEnabled || invincible) {
    slip = 0.0f;
  } else if (vehicle.laneChangeType == PlayerVehicleController::LaneChangeType::OuterShift) {
    slip = sliding ? kSlip : 0.0f;
  } else if (sliding) {
    slip = kSlip;
    slipFrames = kSlipFrames;
  } else if (slipFrames > 0) {
    slip = kSlip;
    --slipFrames;
  }
  leftSlip = slip;
  rightSlip = slip;
}

// The clip names follow the assets: "right" plays while the bike moves left.
void ModelTilt::UpdateDriverAnimation(const PlayerVehicleController& vehicle) {
  engine::ClipPlayer* driver = driverAnimation.Get();
  if (!driver) return;
  const float shiftMultiplier = vehicle.SidewaysSpeed();
  // Sideways speeds from -0.1 to 0.1 count as riding straight, so a slight drift does not flip the
  // driver between the side clips.
  const std::string& clip = shiftMultiplier < -0.1f ? rightClip_ : shiftMultiplier > 0.1f ? leftClip_ : rideClip_;
  driver->CrossFade(clip, 0.5f);
}

}  // namespace game
