/*
 * Turns objects relative to a camera, either in pitch alone or with a full LookAt; without a
 * camera the object keeps its rotation.
 */
#include "src/run/presentation/camera_facing.hpp"

namespace game {

void LookAtMainCamera::Face() {
  engine::Transform* camera = cameraToLookAt.Get();
  if (!camera) return;
  engine::Transform& own = GetTransform();
  const engine::Vector3 local = own.LocalEulerAngles();
  // The direction runs from the camera to the object; only its pitch is used, while local y and z
  // stay.
  const engine::Quaternion away = engine::Quaternion::LookRotation(own.Position() - camera->Position());
  rotation = {away.EulerAngles().x, local.y, local.z};
  own.SetLocalEulerAngles(rotation);
}

void LootAtCameraFromDistance::Start() {
  if (engine::GameObject* camera = engine::GameObject::FindWithTag("CarCamera")) destination = &camera->GetTransform();
}

void LootAtCameraFromDistance::FixedUpdate() {
  if (engine::Transform* target = destination.Get()) GetTransform().LookAt(target->Position());
}

}  // namespace game
