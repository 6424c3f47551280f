#pragma once

#include "engine/engine.hpp"
#include "engine/math/rotation_memo.hpp"
#include "src/foundation/bases/base_object.hpp"

namespace game {

class PlayerVehicleController;

// The chase camera of the track world. After the frame's updates it follows the object tagged
// "CameraTarget", blending a far framing (`Delta` 0) and a close one (`Delta` 1) that the driving
// controller picks every physics step from the bike's sideways shift. The first time the police
// car gets very close it eases to a wider police framing for the rest of the scene. Once the
// level is completed it flies, every physics step, to a fixed framing beside the bike.
class CameraController : public BaseObject {
 public:
  static CameraController* Instance();

  void Start() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  [[nodiscard]] PlayerVehicleController* Vehicle() const;
  [[nodiscard]] float Delta() const { return delta_; }
  void SetDelta(float delta) { delta_ = engine::Mathf::Clamp01(delta); }
  void StartCamera() { stopCamera = false; }
  void StopCamera() { stopCamera = true; }
  void PoliceVeryClose() { police = true; }

  // Settings.
  float distance = 10.0f;
  float height = 2.5f;
  float pitchAngle = -2.5f;
  float closeDistance = 10.0f;
  float closeHeight = 2.5f;
  float closePitchAngle = 15.0f;
  float policeDistance = 20.0f;
  float policeHeight = 1.0f;
  float policePitchAngle = 15.0f;
  float rotationFollowSpeed = 2.0f;
  float followVehiclePercentage = 0.0f;
  engine::Vector3 posDelta{2.5f, 5.0f, -5.0f};
  engine::Vector3 lookDelta{0.0f, 2.5f, 2.5f};

  // State.
  engine::Vector3 destPos;
  engine::Vector3 destEulerAngles;
  float targetDistance = 0.0f;
  float targetHeight = 0.0f;
  float targetPitchAngle = 0.0f;
  float angle = 0.0f;
  bool stopCamera = false;
  bool police = false;

 private:
  engine::Transform* Target();

  static engine::Ref<CameraController> instance_;
  engine::Ref<engine::Transform> target_;
  float delta_ = 0.0f;  // 0 far framing .. 1 close framing
  engine::EulerAnglesMemo targetAngles_;
  engine::EulerYawMemo ownYaw_;
  engine::EulerMemo destRotation_;
};

}  // namespace game
