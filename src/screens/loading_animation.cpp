#include "src/screens/loading_animation.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<LoadingAnimation> LoadingAnimation::instance_;

LoadingAnimation* LoadingAnimation::Instance() {
  LoadingAnimation* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("LoadingAnimation not found!");
  return found;
}

bool LoadingAnimation::AnimationOn() { return engine::Settings::GetInt(kAnimationKey, 0) == 1; }

void LoadingAnimation::ShowBlack() {
  if (!AnimationOn()) {
    canDoAction = true;
    return;
  }
  blocksTouches_ = true;
  StopRoutine("Fade");
  StartRoutine("Fade", FadeIn());
}

void LoadingAnimation::HideBlack() {
  if (!AnimationOn()) {
    StopRoutine("Fade");
    alpha_ = 0.0f;
    return;
  }
  blocksTouches_ = false;
  StopRoutine("Fade");
  StartRoutine("Fade", FadeOut());
}

engine::Routine LoadingAnimation::FadeIn() {
  while (alpha_ < alphaLevel) {
    alpha_ = engine::Mathf::Min(alpha_ + kFadeStep, alphaLevel);
    co_await engine::NextFrame{};
  }
  canDoAction = true;
}

engine::Routine LoadingAnimation::FadeOut() {
  while (alpha_ > 0.0f) {
    alpha_ = engine::Mathf::Max(alpha_ - kFadeStep, 0.0f);
    co_await engine::NextFrame{};
  }
}

}  // namespace game
