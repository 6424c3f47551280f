/*
 * Gives buttons their pressed and released looks by tweening the scale, picking a sprite frame or
 * swapping two objects. Button actions reach these classes through Enable and Disable. The scaling
 * kind must know its resting scale before it changes anything, so both of its calls capture that
 * first.
 */
#include "src/touchui/button_animation.hpp"

#include "src/foundation/tweens/animator.hpp"

namespace game {

void ScalingButtonAnimation::CaptureOriginalScale() {
  // Captured once: during a tween the local scale is an in-between value, and taking it again
  // would make that the resting scale.
  if (originalScaleTaken_) return;
  originalScale_ = GetTransform().LocalScale();
  originalScaleTaken_ = true;
}

void ScalingButtonAnimation::Enable() {
  CaptureOriginalScale();
  // Ends a running tween first, or a quick press and release would leave two routines writing the
  // same scale.
  StopAllRoutines();
  if (animationTime > 0.0f) {
    StartRoutine("AnimateScale", Animator::ScaleToRealTime(&GetTransform(),
                                                           {finalAnimationScale, finalAnimationScale, 1.0f},
                                                           animationTime, easeOn));
  } else {
    GetTransform().SetLocalScale(engine::Vector3::Scale(originalScale_, {finalAnimationScale, finalAnimationScale, 1.0f}));
  }
}

void ScalingButtonAnimation::Disable() {
  CaptureOriginalScale();
  StopAllRoutines();
  // With the default 0.2 seconds the way back takes 0.05.
  const float time = animationTime * 0.25f;
  if (time > 0.0f) {
    StartRoutine("AnimateScaleBack", Animator::ScaleToRealTime(&GetTransform(), originalScale_, time, easeOff));
  } else {
    GetTransform().SetLocalScale(originalScale_);
  }
}

void SpriteButtonAnimation::Awake() {
  if (!spriteAnimation) spriteAnimation = GetGameObject().GetComponent<engine::SpriteAnimation>();
  if (!spriteAnimation)
    engine::Debug::LogWarning("SpriteButtonAnimation: no SpriteAnimation component on \"" + Name() + "\"");
}

void SpriteButtonAnimation::ShowFrame(int frame) {
  engine::SpriteAnimation* animation = spriteAnimation.Get();
  if (!animation) {
    engine::Debug::LogWarning("SpriteButtonAnimation: the sprite animation of \"" + Name() + "\" is not set");
    return;
  }
  animation->SetFrame(frame);
}

void EnablingButtonAnimation::Show(std::size_t on, std::size_t off) {
  // An empty entry is skipped, so a button may have an object for just one of its looks.
  if (engine::GameObject* shown = states[on].Get()) shown->SetActive(true);
  if (engine::GameObject* hidden = states[off].Get()) hidden->SetActive(false);
}

}  // namespace game
