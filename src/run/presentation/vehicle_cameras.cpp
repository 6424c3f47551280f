/*
 * Places a camera relative to a target in LateUpdate, in one of four modes chosen by mycamera.
 * Each mode reads the target's pose, eases or copies it, and writes the camera's own transform;
 * the easing state lives in members such as currentDistance and vel, so it carries over between
 * frames. SmoothFixedCamera splits its work: FixedUpdate computes destPos and LateUpdate glides
 * toward it. Without a target, the cameras stay where they are.
 */
#include "src/run/presentation/vehicle_cameras.hpp"

#include <limits>

#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/presentation/camera_settings.hpp"
#include "src/world/quality_set.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

bool FreezeX() {
  const CameraSettings* settings = CameraSettings::Instance();
  return settings && settings->moveType == CameraSettings::CameraMoveType::FreezeX;
}
}  // namespace

// Adds or removes one full turn at most before clamping: 370 becomes 10 and -400 becomes -40.
float VehicleCameras::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Mathf::Clamp(angle, min, max);
}

void VehicleCameras::Start() {
  if (const PlayerCarsManager* cars = PlayerCarsManager::Instance())
    if (engine::GameObject* car = cars->actualCar.trans.Get()) target = &car->GetTransform();
  if (QualitySet::DevicePerformance == PerformanceType::Low) distance = kLowPerformanceDistance;
}

void VehicleCameras::LateUpdate() {
  const engine::Transform* goal = target.Get();
  if (!goal) return;
  engine::Transform& own = GetTransform();
  const float dt = engine::Time::DeltaTime();
  switch (mycamera) {
    case Cameras::SmoothLookAt: SmoothLookAt(own, *goal, dt); break;
    case Cameras::MouseOrbit: MouseOrbit(own, *goal, dt); break;
    case Cameras::FixedTo: FixedTo(own, *goal, dt); break;
    case Cameras::Map: {
      const Vector3 at = goal->Position();
      // The map camera keeps its own height and tilt, and takes x, z and heading from the target.
      own.SetPosition({at.x, own.Position().y, at.z});
      const Vector3 angles = own.EulerAngles();
      own.SetEulerAngles({angles.x, goal->EulerAngles().y, angles.z});
      break;
    }
  }
}

void VehicleCameras::SmoothLookAt(engine::Transform& own, const engine::Transform& goal, float dt) {
  wantedYawRotationAngle = goalYaw_.EulerYaw(goal.Rotation()) + yawAngle;
  currentYawRotationAngle = ownYaw_.EulerYaw(own.Rotation());
  // Distance eases with the height damping: a damping of 2 and a 0.02 s frame close 4% of the gap,
  // so 5 moves to 5.2 on the way to 10.
  currentDistance = Mathf::Lerp(currentDistance, distance, heightDamping * dt);
  wantedHeight = goal.Position().y + height;
  currentHeight = own.Position().y;
  currentYawRotationAngle = Mathf::LerpAngle(currentYawRotationAngle, wantedYawRotationAngle, rotationDamping * dt);
  currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);
  currentTargetPosition = goal.Position();
  // Steps back from the target along the eased yaw: at yaw 0 and distance 6, a target at z 10 puts
  // the camera at z 4.
  const Vector3 p = currentTargetPosition - yawTurn_.Euler({0.0f, currentYawRotationAngle, 0.0f}) * Vector3::Forward() * currentDistance;
  const bool freeze = FreezeX();
  // FreezeX pins both the camera and the point it looks at to x 0, so sideways moves of the target
  // don't swing the view.
  own.SetPosition({freeze ? 0.0f : p.x, currentHeight, p.z});
  const Vector3 at = goal.Position();
  own.LookAt({freeze ? 0.0f : at.x, at.y + height + pitchAngle, at.z});
}

void VehicleCameras::MouseOrbit(engine::Transform& own, const engine::Transform& goal, float dt) {
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  rotation = Quaternion::Slerp(own.Rotation(), Quaternion::Euler(y, x, 0.0f), dt * mouseDamping);
  distance = Mathf::Clamp(distance, distanceMin, distanceMax);
  currentDistance = Mathf::Lerp(currentDistance, distance, heightDamping * dt);
  own.SetRotation(rotation);
  // Backing off along the new rotation keeps the target on the view axis.
  own.SetPosition(goal.Position() + rotation * Vector3{0.0f, 0.0f, -currentDistance});
}

void VehicleCameras::FixedTo(engine::Transform& own, const engine::Transform& goal, float dt) {
  if (mouseOrbitFixedCamera) {
    x += engine::Input::PointerAxisX() * xSpeed;
    y -= engine::Input::PointerAxisY() * ySpeed;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
  } else {
    x = 0.0f;
    y = 0.0f;
  }
  const Vector3 angles = goal.EulerAngles();
  const Quaternion desired = Quaternion::Euler(angles.x + pitchAngle + y + deltaPitchAngle, angles.y + yawAngle + x, angles.z);
  rotation = Quaternion::Slerp(own.Rotation(), desired, engine::Time::GameTime());
  own.SetRotation(rotation);
  const Vector3 at = goal.Position();
  const Vector3 above{at.x, at.y + height, at.z};
  if (dampFixedCamera) {
    // own.Forward() already reflects the rotation set above. deltaMovement is taken along the
    // target's axes, so the shift turns with it.
    own.SetPosition(above - own.Forward() * distance -
                    (goal.Forward() * deltaMovement.z + goal.Up() * deltaMovement.y + goal.Right() * deltaMovement.x));
    return;
  }
  own.SetEulerAngles({angles.x + pitchAngle, angles.y + yawAngle, angles.z});
  const Vector3 goalPosition = above - own.Forward() * distance;
  if (QualitySet::DevicePerformance == PerformanceType::Low) {
    own.SetPosition(goalPosition);
    return;
  }
  // Two stages: with a 0.02 s frame destPos lies 10% of the way to the goal, and SmoothDamp moves
  // toward that point, with vel keeping its speed between frames.
  destPos = Vector3::Lerp(own.Position(), goalPosition, dt * 5.0f);
  own.SetPosition(Vector3::SmoothDamp(own.Position(), destPos, vel, engine::Time::SmoothDeltaTime() * 0.3f, kNoSpeedLimit, dt));
}

void VehicleCameras::SetInPlaceImmediately() {
  const engine::Transform* goal = target.Get();
  if (!goal) return;
  currentDistance = distance;
  currentHeight = goal->Position().y + height;
  currentYawRotationAngle = goal->EulerAngles().y + yawAngle;
  currentTargetPosition = goal->Position();
  LateUpdate();
}

void SmoothFixedCamera::FixedUpdate() {
  const engine::Transform* goal = target.Get();
  if (!goal) return;
  engine::Transform& own = GetTransform();
  const Vector3 at = goal->Position();
  // own.Forward() follows the rotation LateUpdate last set, and a 0.02 s step covers 20% of the
  // gap.
  destPos = Vector3::Lerp(own.Position(), Vector3{at.x, at.y + height, at.z} - own.Forward() * distance,
                          engine::Time::DeltaTime() * 10.0f);
}

void SmoothFixedCamera::LateUpdate() {
  const engine::Transform* goal = target.Get();
  if (!goal) return;
  engine::Transform& own = GetTransform();
  own.SetEulerAngles(goal->EulerAngles());
  own.SetPosition(Vector3::SmoothDamp(own.Position(), destPos, vel, engine::Time::SmoothDeltaTime(), kNoSpeedLimit,
                                      engine::Time::DeltaTime()));
}

}  // namespace game
