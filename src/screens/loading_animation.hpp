#pragma once

#include "engine/engine.hpp"

namespace game {

// The scene's black loading cover. With the settings store's integer "LoadingAnimation" at 1 the
// cover fades in and out by 0.05 of alpha per rendered frame and blocks touches while shown;
// otherwise it appears and disappears at once.
class LoadingAnimation : public engine::Component {
 public:
  static constexpr const char* kAnimationKey = "LoadingAnimation";
  static constexpr float kFadeStep = 0.05f;  // alpha per rendered frame

  // The scene's cover; logs "LoadingAnimation not found!" at error level when there is none.
  static LoadingAnimation* Instance();

  // Fades the cover in (or, with the animation off, only sets `canDoAction`).
  void ShowBlack();
  // Fades the cover out (or, with the animation off, makes it transparent at once).
  void HideBlack();

  [[nodiscard]] float Alpha() const { return alpha_; }
  [[nodiscard]] bool BlocksTouches() const { return blocksTouches_; }

  // True once the cover is fully shown; the caller that acts on it clears it.
  bool canDoAction = false;
  float alphaLevel = 1.0f;

 private:
  static bool AnimationOn();
  engine::Routine FadeIn();
  engine::Routine FadeOut();

  static engine::Ref<LoadingAnimation> instance_;
  float alpha_ = 1.0f;
  bool blocksTouches_ = false;
};

}  // namespace game
