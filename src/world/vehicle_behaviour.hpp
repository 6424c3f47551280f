#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"

namespace game {

// The lane-block world's physical car (the player's bike and every waypoint-traffic car): turns a
// throttle, a steer and a jump value into forces on its body, which rides on wheel colliders.
// Speeds are km/h: the body's speed in m/s x 3.6. No force applies until "Begin" has cleared
// `wait` (the time-offer wait after creation) nor while the run is over.
//
// Every speed limit it divides by is guarded: a limit of zero gives no force share and no steer
// reduction instead of infinities.
class VehicleBehaviour : public engine::Component {
 public:
  // Target speed and force factor of a throttle value (Algorithms of the physics step).
  struct Drive {
    float target;
    float factor;
  };
  [[nodiscard]] Drive DriveFor(float throttleValue) const;
  // The signed share of full force toward the target at `velocity` m/s (throttle < 0: braking,
  // unclamped).
  [[nodiscard]] float ForceShare(float throttleValue, float velocity) const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerStay(engine::Collider& other) override;

  [[nodiscard]] float Speed() const { return Velocity() * 3.6f; }
  [[nodiscard]] float Velocity() const { return velocity_; }
  [[nodiscard]] float Acceleration() const { return acceleration_; }
  [[nodiscard]] float DriveDirection() const { return driveDirection_; }
  [[nodiscard]] float WheelAngle() const { return wheelAngle; }
  [[nodiscard]] bool Wait() const { return wait; }
  [[nodiscard]] bool Break() const { return isBreaking; }
  void SetBreak(bool braking) { isBreaking = braking; }
  [[nodiscard]] engine::Transform& Trans() const { return GetTransform(); }

  // true: limits 10/5 km/h. false: the run's limits where they are positive, else the ones in
  // force before the slow-down.
  void LowSpeed(bool active);
  void SetMegaSpeedActive(bool isActive);
  void SetSmallCarActive(bool isActive);
  void CollisionAction(bool isCollision, engine::Vector3 hitDirectionNormalized, bool stopVehicle);
  [[nodiscard]] float CalculateVelocityModifier() const { return isGrounded ? 1.0f : jumpingVelocityModifier; }
  void Begin();

  // Tuning.
  float maxVelocity = 30.0f;
  float minVelocity = 35.0f;
  float maxReverseVelocity = 10.0f;
  float jumpingVelocityModifier = 0.8f;
  float acceleration = 5.0f;
  float deacceleartion = 1.0f;
  float breakStrength = 10.0f;
  float rotationSensitivity = 1.0f;

  // Input, written by the driver every frame.
  float throttle = 0.0f;
  float steer = 0.0f;
  float jump = 0.0f;

  engine::Ref<engine::Transform> centerOfGravity;
  float jumpForce = 15000.0f;
  bool isJumping = false;
  engine::Quaternion targetRotation = engine::Quaternion::Identity();
  bool isGrounded = true;
  std::vector<engine::Ref<engine::WheelCollider>> frontWheels;
  std::vector<engine::Ref<engine::WheelCollider>> backWheels;
  std::vector<engine::Ref<engine::WheelCollider>> otherWheels;
  std::vector<engine::Ref<engine::WheelCollider>> allWheels;
  float lastVelocity = 0.0f;
  float deltaVelocity = 0.0f;
  engine::Ref<engine::Renderer> rend;
  engine::Ref<engine::Transform> modelTrans;
  engine::Ref<engine::Transform> collidersTrans;
  engine::Ref<engine::GameObject> immortalParticles;
  bool isBreaking = false;
  float breakForceMultiplier = 0.75f;
  engine::Ref<engine::Transform> trans;
  engine::Vector3 modelOryginScale = engine::Vector3::One();
  engine::Vector3 modelSmallScale = engine::Vector3::One() * 0.5f;
  engine::Ref<engine::Rigidbody> body;
  bool wait = true;
  int skidIdPL = -1, skidIdPP = -1, skidIdTL = -1, skidIdTP = -1;
  float speedStep = 60.0f;
  float forceMaxMultiplier = 10000.0f;
  float throttleForceMultiplier = 1.0f;
  float speedMultiplier = 0.0f;
  bool noVelocity = false;
  float steerMultiplier = 0.33f;
  float dynamicSteerMultiplier = 1.0f;
  float wheelAngle = 0.0f;
  float steerHelper = 0.3f;
  bool smallCarInUse = false;
  int scaleSteeps = 30;
  float originMaxVelocity = 0.0f;
  float originMinVelocity = 0.0f;
  bool isCollidingWithRightBarrier = false;
  bool isCollidingWithLefttBarrier = false;

 private:
  // The steps of FixedUpdate, given the body it looked up.
  void UpdateVelocity(engine::Rigidbody* rigid);
  void UpdateSteering();
  void UpdateJumping(engine::Rigidbody* rigid);
  void UpdateParameters(const engine::Rigidbody* rigid);
  engine::Routine SmallCarCor();

  float velocity_ = 0.0f;
  float acceleration_ = 0.0f;
  float driveDirection_ = 1.0f;
  // The limits in force before LowSpeed(true), restored when the run's are not positive.
  float limitsBeforeLowMax_ = 0.0f;
  float limitsBeforeLowMin_ = 0.0f;
  bool lowSpeed_ = false;
};

}  // namespace game
