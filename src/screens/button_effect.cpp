/*
 * Gives a button its press and release look: Awake records the resting scale and the squash
 * target, ButtonDown applies the chosen effect and ButtonUp undoes it. Awake has to run first,
 * because both handlers work on the transform and scales it stored. The vertical squash is spread
 * over frames by two named routines, and starting one stops the other.
 */
#include "src/screens/button_effect.hpp"

namespace game {

void ButtonEffect::Awake() {
  trans_ = transformToScale ? transformToScale : engine::Ref<engine::Transform>(&GetTransform());
  origScale_ = trans_->LocalScale();
  // Only y is squashed: a resting scale of (1, 1, 1) with a multiplier of 0.8 gives (1, 0.8, 1).
  destScaleY_ = {origScale_.x, origScale_.y * scaleMultiplier, origScale_.z};
  if (effectType == EffectType::SwitchFrames || effectType == EffectType::TurnOnFrame) {
    if (!FramesSet()) {
      engine::Debug::Log("Please set up frames.");
      return;
    }
    Show(offFrame, true);
    Show(onFrame, false);
  }
}

void ButtonEffect::Show(const engine::Ref<engine::GameObject>& frame, bool shown) {
  if (engine::GameObject* object = frame.Get()) object->SetActive(shown);
}

void ButtonEffect::ButtonDown() {
  engine::Transform* scaled = trans_.Get();
  switch (effectType) {
    case EffectType::Scale:
      // The field defaults to 0, which would collapse the button, so such a value is logged
      // instead of applied.
      if (scaleMultiplier <= 0.0f) {
        engine::Debug::Log("Please set up scale multiplier.");
      } else if (scaled) {
        scaled->SetLocalScale(scaled->LocalScale() * scaleMultiplier);
      }
      break;
    case EffectType::SwitchFrames:
      if (!FramesSet()) {
        engine::Debug::Log("Please set up state frames.");
        break;
      }
      Show(offFrame, false);
      Show(onFrame, true);
      break;
    case EffectType::TurnOnFrame:
      if (!onFrame) {
        engine::Debug::Log("Please set up state frames.");
        break;
      }
      Show(onFrame, true);
      break;
    case EffectType::ScaleY:
      // A release still running would pull the scale the other way each frame, so it is stopped
      // first; the squash then starts from the scale reached so far.
      StopRoutine("ScaleButtonUp");
      StartRoutine("ScaleButtonDown", ScaleTowards(destScaleY_));
      break;
    case EffectType::None:
      break;
  }
}

void ButtonEffect::ButtonUp() {
  switch (effectType) {
    case EffectType::Scale:
      if (engine::Transform* scaled = trans_.Get()) scaled->SetLocalScale(origScale_);
      break;
    case EffectType::SwitchFrames:
      if (!FramesSet()) {
        engine::Debug::Log("Please set up state frames.");
        break;
      }
      Show(onFrame, false);
      Show(offFrame, true);
      break;
    case EffectType::TurnOnFrame:
      if (!onFrame) {
        engine::Debug::Log("Please set up state frames.");
        break;
      }
      Show(onFrame, false);
      break;
    case EffectType::ScaleY:
      StopRoutine("ScaleButtonDown");
      StartRoutine("ScaleButtonUp", ScaleTowards(origScale_));
      break;
    case EffectType::None:
      break;
  }
}

engine::Routine ButtonEffect::ScaleTowards(engine::Vector3 goal) {
  for (;;) {
    // Looked up again each frame, since the transform may be destroyed during a wait. Each step
    // leaves three quarters of the gap: from y 1 to 0.8 it goes 0.2, 0.15, 0.1125 and falls below
    // 0.01 after 11 steps.
    engine::Transform* scaled = trans_.Get();
    if (!scaled || engine::Vector3::Distance(scaled->LocalScale(), goal) <= 0.01f) co_return;
    scaled->SetLocalScale(engine::Vector3::Lerp(scaled->LocalScale(), goal, 0.25f));
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
