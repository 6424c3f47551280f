/*
 * Runs up to two endless tweens on one transform, a swing of the z angle and a pulse of the x and
 * y scale, as routines of the component. Animate captures the resting pose before it starts them;
 * Stop eases back to that pose and Reset restores it at once.
 */
#include "src/run/animation/looping_animation.hpp"

#include "src/foundation/tweens/animator.hpp"

namespace game {

using engine::Vector3;

namespace {
using Leg = engine::Routine (*)(engine::Ref<engine::Transform>, Vector3, Vector3, float);
constexpr Leg kRotateLeg = &Animator::RotateTo;
constexpr Leg kScaleLeg = &Animator::ScaleTo;
}  // namespace

void LoopingAnimation::Start() {
  if (playOnStart) Animate();
}

void LoopingAnimation::Animate() {
  // A restart has to restore the resting pose first, or the captures below would take a mid-swing
  // pose as the new rest.
  if (isAnimating_) Reset();
  isAnimating_ = animationAspects.animateRotation || animationAspects.animateScale;
  if (!isAnimating_) return;
  engine::Transform& own = GetTransform();
  startScale = own.LocalScale();
  startRotation = own.LocalEulerAngles();
  if (animationAspects.animateRotation)
    StartRoutine(Animator::PingPongAnimation(kRotateLeg, &own, {0.0f, 0.0f, rotation}, {0.0f, 0.0f, -rotation},
                                             rotationTime, this));
  // The targets are built around 1, not around startScale: a variation of 0.1 gives 0.9 and 1.1.
  if (animationAspects.animateScale)
    StartRoutine(Animator::PingPongAnimation(kScaleLeg, &own, {1.0f - scaleVariation, 1.0f - scaleVariation, 1.0f},
                                             {1.0f + scaleVariation, 1.0f + scaleVariation, 1.0f}, scaleTime, this));
}

void LoopingAnimation::Stop() {
  StopAllRoutines();
  StartRoutine(Animator::RotateTo(&GetTransform(), startRotation, kStopSeconds));
  // The flag drops when the scale tween ends, so an Animate call before that still goes through
  // Reset.
  StartRoutine(SmoothStop());
}

engine::Routine LoopingAnimation::SmoothStop() {
  co_await Animator::ScaleTo(&GetTransform(), startScale, kStopSeconds);
  isAnimating_ = false;
}

void LoopingAnimation::Reset() {
  if (!isAnimating_) return;
  StopAllRoutines();
  engine::Transform& own = GetTransform();
  own.SetLocalScale(startScale);
  own.SetLocalEulerAngles(startRotation);
  isAnimating_ = false;
}

}  // namespace game
