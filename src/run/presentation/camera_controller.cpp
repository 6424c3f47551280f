#include "src/run/presentation/camera_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/world/police.hpp"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

engine::Ref<CameraController> CameraController::instance_;

CameraController* CameraController::Instance() { return CachedInstance(instance_); }

PlayerVehicleController* CameraController::Vehicle() const { return PlayerVehicleController::Instance(); }

void CameraController::Start() {
  Target();
  police = false;
  targetDistance = distance * 1.5f;
  targetHeight = height * 1.5f;
  targetPitchAngle = pitchAngle * 1.5f;
  Police::OnVeryClose.Add(this, [this] { PoliceVeryClose(); });
}

// The object tagged "CameraTarget"; looked up again while there is none.
engine::Transform* CameraController::Target() {
  if (engine::Transform* target = target_.Get()) return target;
  engine::GameObject* tagged = engine::GameObject::FindWithTag("CameraTarget");
  target_ = tagged ? &tagged->GetTransform() : nullptr;
  return target_.Get();
}

void CameraController::LateUpdate() {
  if (stopCamera) return;
  const PlayerVehicleController* vehicle = Vehicle();
  if (vehicle && vehicle->Finished()) return;
  engine::Transform* target = Target();
  if (!target) return;
  const float dt = engine::Time::DeltaTime();
  if (police) {
    targetDistance = Mathf::Lerp(targetDistance, policeDistance, dt * 3.0f);
    targetHeight = Mathf::Lerp(targetHeight, policeHeight, dt * 3.0f);
    targetPitchAngle = Mathf::Lerp(targetPitchAngle, policePitchAngle, dt * 3.0f);
  } else {
    targetDistance = Mathf::Lerp(distance, closeDistance, delta_);
    targetHeight = Mathf::Lerp(height, closeHeight, delta_);
    targetPitchAngle = Mathf::Lerp(pitchAngle, closePitchAngle, delta_);
  }
  engine::Transform& own = GetTransform();
  // On a straight road the rotations, and so their angles, repeat frame after frame.
  const Vector3 targetAngles = targetAngles_.EulerAngles(target->Rotation());
  angle = Mathf::LerpAngle(ownYaw_.EulerYaw(own.Rotation()), targetAngles.y, rotationFollowSpeed * dt);
  destEulerAngles = {targetAngles.x + targetPitchAngle, angle, targetAngles.z};
  const engine::Quaternion rotation = destRotation_.Euler(destEulerAngles);
  own.SetRotation(rotation);
  // A camera without a parent takes the rotation as its world rotation, so its forward axis is
  // exactly rotation * forward (the axes Forward() makes from it): its world values are not
  // worked out here only to be marked stale again by the move.
  const Vector3 targetPosition = target->Position();
  const Vector3 forward = own.Parent() ? own.Forward() : rotation * Vector3::Forward();
  destPos = Vector3{targetPosition.x, targetPosition.y + targetHeight, targetPosition.z} - forward * targetDistance;
  own.SetPosition(destPos);
}

void CameraController::FixedUpdate() {
  PlayerVehicleController* vehicle = Vehicle();
  if (!vehicle || !vehicle->Finished()) return;
  engine::Transform* body = vehicle->MovingTransform();
  if (!body) return;
  engine::Transform& own = GetTransform();
  own.SetPosition(Vector3::Lerp(own.Position(), body->TransformPoint(posDelta), engine::Time::DeltaTime() * 5.0f));
  own.LookAt(body->TransformPoint(lookDelta));
}

}  // namespace game
