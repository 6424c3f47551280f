/*
 * Drives pickup visuals from the physics step: rays that face the camera and spin, a turning
 * pickup and a bobbing one. The components share no state.
 */
#include "src/run/presentation/power_up_presentation.hpp"

#include "src/run/gameplay/gameplay_state.hpp"

namespace game {

namespace Mathf = engine::Mathf;

void RayEffect::Awake() {
  trans = &GetTransform();
  if (engine::GameObject* camera = engine::GameObject::FindWithTag("CarCamera")) destination = &camera->GetTransform();
}

void RayEffect::FixedUpdate() {
  engine::Transform* target = destination.Get();
  if (!target) return;
  GetTransform().LookAt(target->Position());
  // The angles are kept in radians and Rotate is given degrees: 0.015 becomes about 0.86 per step.
  if (engine::Transform* red = rayRed.Get()) red->Rotate(engine::Vector3::Forward(), angleRed * Mathf::Rad2Deg);
  if (engine::Transform* yellow = rayYellow.Get()) yellow->Rotate(engine::Vector3::Forward(), angleYellow * Mathf::Rad2Deg);
}

void RotatePowerup::Awake() {
  trans = &GetTransform();
  angle = engine::Random::Range(0.0f, 180.0f);
  GetTransform().Rotate(axis, angle * Mathf::Rad2Deg);
}

void RotatePowerup::FixedUpdate() {
  angle = GameplayState::gameTimeScale == 0.0f ? 0.0f : kStepAngle;
  if (angle != 0.0f) GetTransform().Rotate(axis, angle * Mathf::Rad2Deg);
}

void MovePowerup::FixedUpdate() {
  // The sine replaces the local y, so the bob spans -1 to 1 around the parent's origin, wherever
  // the pickup was placed; x and z are kept.
  height = Mathf::Sin(engine::Time::GameTime());
  engine::Transform& own = GetTransform();
  const engine::Vector3 local = own.LocalPosition();
  targetPosition = {local.x, height, local.z};
  own.SetLocalPosition(targetPosition);
}

}  // namespace game
