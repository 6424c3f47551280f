/*
 * Turns the object about z by a curve read at the time since `tick_`, which moves on one interval
 * after each wobble.
 */
#include "src/screens/shake.hpp"

namespace game {

void Shake::Update() {
  engine::Transform& placement = GetTransform();
  if (!tick_) {
    placement.SetLocalRotation(engine::Quaternion::Identity());
    return;
  }
  // Before `tick_` the clamp holds t at 0, during the delay and between wobbles.
  const float t = engine::Mathf::Clamp01((engine::Time::UnscaledTime() - *tick_) / duration);
  engine::Vector3 angles = placement.LocalEulerAngles();
  angles.z = shakeCurve.Evaluate(t) * amplitude;
  placement.SetLocalEulerAngles(angles);
  if (t >= 1.0f) *tick_ += interval;
}

void Shake::PlayAnimation(float delay) {
  if (!tick_) tick_ = engine::Time::UnscaledTime() + delay;
}

void Shake::SetAnimationState(bool active, float delay) {
  if (active) {
    PlayAnimation(delay);
  } else {
    StopAnimation();
  }
}

}  // namespace game
