#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/animation/clip_player.hpp"
#include "engine/engine.hpp"
#include "src/foundation/util/rotation_easing.hpp"

namespace game {

class LaneVehicleContoller;
class VehicleBehaviour;

// What the three model components of a lane-world vehicle share: they roll (and, for the player,
// yaw) the visible model with speed and steering, hold it at rest while the run locks the
// steering, and spin the wheel models at the wheel colliders' rpm. Only as many wheel models
// turn as the vehicle has wheel colliders.
class VehicleModel : public engine::Component {
 public:
  void InitWheels();
  // One wheel step with divisor `divisor` (degrees = frame time x rpm x 360 / divisor).
  void UpdateWheelRotation();
  void HandleGameplayStateInstanceSteerStateChange(bool locked) { useIdentityRotation = locked; }

  engine::Ref<engine::Transform> modelTransform;
  engine::Ref<engine::Transform> yRotationModelTransform;
  std::vector<engine::Ref<engine::Transform>> frontWheelsTransform;
  std::vector<engine::Ref<engine::Transform>> backWheelsTransform;
  std::vector<engine::Ref<engine::Transform>> otherWheelsTransform;
  std::vector<engine::Ref<engine::Transform>> allWheelsTransform;
  std::vector<engine::Vector3> wheelRotations;
  engine::Vector3 modelNormalRotVec;
  engine::Vector3 bodySideRotation;
  float maxSteerAngle = 3.0f;
  engine::Vector3 targetModelRotVec;
  engine::Vector3 targetYRotationModelRotVec;
  engine::Vector3 distRotation;
  engine::Ref<VehicleBehaviour> vehicleBehaviour;
  engine::Ref<LaneVehicleContoller> vehicleController;
  int thisLayer = 0;
  bool useIdentityRotation = false;
  bool doNotRotate = false;
  float yRotSpeed = 0.0f;

  void Awake() override { targetModelRotVec = modelNormalRotVec; }

 protected:
  // Takes the behaviour (and, with `withController`, the lane controller), the layer, builds
  // the wheels and follows the steering lock.
  void StartModel(bool withController);
  // The body step of the car and bike models (roll and yaw).
  void UpdateBodyRotationWithYaw();
  // Mismatched wheel counts: the text every model logs.
  static constexpr const char* kWheelMismatch = "Number of wheels in model and behaviour don't match";
  [[nodiscard]] int ColliderWheelCount() const;

  float wheelDivisor_ = 60.0f;
  engine::EulerMemo wheelEuler_;
  RotationEasing yaw_;
  RotationEasing roll_;
};

// The model of a lane-world car; plays its crash clip on request, holding the body still until
// the clip has played.
class ModelBehaviour : public VehicleModel {
 public:
  ModelBehaviour() { wheelDivisor_ = 180.0f; }
  void Start() override;
  void Update() override;
  void UpdateBodyRotation() { UpdateBodyRotationWithYaw(); }
  void CrashAnim();

  engine::Ref<engine::ClipPlayer> crashAnim;

 private:
  engine::Routine CrashAnimRoutine();
};

// The player's bike with its rider: body and wheels every frame until the run is over; the
// rider cross-fades to "stop", "ride", "left" or "right" followed by `motorName` over 0.75 s.
class ModelBikeBehaviour : public VehicleModel {
 public:
  static constexpr float kRiderFade = 0.75f;
  static constexpr float kRideSpeed = 10.0f;

  void Start() override;
  void Update() override;
  void UpdateBodyRotation() { UpdateBodyRotationWithYaw(); }
  void CrashAnim() {}
  // The rider clip for the current speed and steering.
  [[nodiscard]] const std::string& RiderClip() const;

  engine::Ref<engine::ClipPlayer> bikerAnim;
  std::string motorName = "CH0";

 private:
  std::array<std::string, 4> clipNames_;  // stop, ride, left, right
};

// The older bike model: no yaw, the roll negated, steered from the wheel angle, stepped with
// physics; blends its "ride", "left" and "right" clips by the roll.
class ModelBehaviourBike : public VehicleModel {
 public:
  static constexpr float kRideWeight = 0.005f;

  void Start() override;
  void FixedUpdate() override;
  void UpdateBodyRotation();
  // The "left" and "right" weights for the model's current roll (0 without a roll amplitude).
  [[nodiscard]] std::array<float, 2> LeanWeights() const;

  engine::Ref<engine::ClipPlayer> bikeAnimation;

 private:
  std::array<std::string, 3> clipNames_;  // ride, left, right + the object's name
};

}  // namespace game
