#pragma once

#include "engine/engine.hpp"
#include "engine/math/rotation_memo.hpp"

namespace game {

// The four-mode camera of the lane-block world's vehicle (the transform of the player record's
// vehicle): a smooth look-at, a mouse orbit, a camera fixed to the vehicle and a map view. It
// runs after the frame's updates and does nothing without a target.
class VehicleCameras : public engine::Component {
 public:
  enum class Cameras { SmoothLookAt = 0, MouseOrbit = 1, FixedTo = 2, Map = 3 };
  static constexpr float kLowPerformanceDistance = 14.0f;

  // Adds 360 below −360 and takes 360 off above 360, then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void Start() override;
  void LateUpdate() override;
  void SetInPlaceImmediately();

  // Settings.
  Cameras mycamera = Cameras::SmoothLookAt;
  float distance = 10.0f;
  float height = 2.5f;
  float yawAngle = 0.0f;
  float pitchAngle = -2.5f;
  float rotationDamping = 3.0f;
  float heightDamping = 2.0f;
  bool dampFixedCamera = false;
  bool mouseOrbitFixedCamera = false;
  float xSpeed = 10.0f;
  float ySpeed = 10.0f;
  float yMinLimit = 10.0f;
  float yMaxLimit = 20.0f;
  float distanceMin = 25.0f;
  float distanceMax = 60.0f;
  float mouseDamping = 5.0f;
  float deltaPitchAngle = 0.0f;
  engine::Vector3 deltaMovement;

  // State.
  engine::Ref<engine::Transform> target;
  float x = 0.0f;
  float y = 0.0f;
  engine::Vector3 currentTargetPosition;
  float currentYawRotationAngle = 0.0f;
  float wantedYawRotationAngle = 0.0f;
  float currentHeight = 0.0f;
  float wantedHeight = 0.0f;
  float currentDistance = 0.0f;
  engine::Quaternion rotation;
  engine::Vector3 destPos;
  engine::Vector3 vel;

 private:
  void SmoothLookAt(engine::Transform& own, const engine::Transform& goal, float dt);
  void MouseOrbit(engine::Transform& own, const engine::Transform& goal, float dt);
  void FixedTo(engine::Transform& own, const engine::Transform& goal, float dt);

  // The follow's conversions, which repeat while the goal drives straight.
  engine::EulerYawMemo goalYaw_;
  engine::EulerYawMemo ownYaw_;
  engine::EulerMemo yawTurn_;
};

// A damped follow camera: the goal behind and above `target` is eased in every physics step and
// reached by a critically damped spring after the frame's updates.
class SmoothFixedCamera : public engine::Component {
 public:
  void Awake() override { trans = &GetTransform(); }
  void FixedUpdate() override;
  void LateUpdate() override;

  engine::Ref<engine::Transform> target;
  float distance = 10.0f;
  float height = 2.5f;

  engine::Ref<engine::Transform> trans;
  engine::Vector3 destPos;
  engine::Vector3 vel;
};

}  // namespace game
