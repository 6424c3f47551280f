/*
 * Feeds the scene's mark builder from the physics step, with the slips that ModelTilt holds. Awake
 * finds the vehicle and builder and fixes the one-strip or two-strip choice; Start then sets the
 * width, which the SmallCar power-up halves while it lasts. FixedUpdate does nothing while the
 * vehicle, the pose or the builder is missing.
 */
#include "src/run/presentation/skid_marks.hpp"

#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/presentation/model_tilt.hpp"

namespace game {

using engine::Vector3;

void SkidMarks::Awake() {
  if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance()) {
    powerUps->eventPowerUpPicked.Add(this, [this](UpgradesController::UpgradeType type) { OnPowerUp(type, true); });
    powerUps->eventPowerUpFinished.Add(this, [this](UpgradesController::UpgradeType type) { OnPowerUp(type, false); });
  }
  if (!leftSkidmark || !rightSkidmark) {
    isSingleSkidmark = true;
    SetSmoke(0.0f);
  }
  vehicle_ = GetGameObject().GetComponent<PlayerVehicleController>();
  builder_ = engine::FindObjectOfType<engine::SkidMarkBuilder>();
  if (engine::Transform* parent = skidmarksParent.Get()) skidmarksStartPosition = parent->LocalPosition();
}

void SkidMarks::Start() {
  if (engine::SkidMarkBuilder* builder = builder_.Get()) builder->markWidth = widthSkidMarks;
}

void SkidMarks::OnPowerUp(UpgradesController::UpgradeType type, bool started) {
  if (type != UpgradesController::UpgradeType::SmallCar) return;
  // Both widths come from the setting, so a repeated start doesn't halve twice: 1.0 gives 0.5 on
  // start and 1.0 on finish.
  if (engine::SkidMarkBuilder* builder = builder_.Get()) builder->markWidth = started ? widthSkidMarks * 0.5f : widthSkidMarks;
}

void SkidMarks::SetSmoke(float rate) {
  if (engine::ParticleEmitter* smoke = smokeParticle.Get()) {
    smoke->rateOverTime = rate;
    smoke->rateOverDistance = rate;
  }
}

void SkidMarks::FixedUpdate() {
  const PlayerVehicleController* vehicle = vehicle_.Get();
  const ModelTilt* tilt = modelTilt.Get();
  engine::SkidMarkBuilder* builder = builder_.Get();
  if (!vehicle || !tilt || !builder) return;
  // The step is added to the start position, not the current one, so it doesn't build up: speed 20
  // with a 0.02 s step puts the parent 0.4 ahead.
  if (engine::Transform* parent = skidmarksParent.Get())
    parent->SetLocalPosition(skidmarksStartPosition + forwardAxis * (vehicle->speed * engine::Time::FixedDeltaTime()));
  if (!isSingleSkidmark) {
    // The index returned for a strip goes into its next call, so left and right each need their
    // own.
    leftRearIndex = builder->AddSkidMark(leftSkidmark->Position(), Vector3::Up(), tilt->leftSlip, leftRearIndex);
    rightRearIndex = builder->AddSkidMark(rightSkidmark->Position(), Vector3::Up(), tilt->rightSlip, rightRearIndex);
    SetSmoke((tilt->leftSlip + tilt->rightSlip) / 2.0f != 0.0f ? kSmokeRate : 0.0f);
    return;
  }
  const float intensity = (tilt->leftSlip + tilt->rightSlip) / 2.0f;
  if (engine::Transform* point = singleSkidmark.Get())
    leftRearIndex = builder->AddSkidMark(point->Position(), Vector3::Up(), intensity, leftRearIndex);
  SetSmoke(intensity != 0.0f ? kSmokeRate : 0.0f);
}

}  // namespace game
