/*
 * A small state machine fades the cover: the show and hide methods set one of two flags and clear
 * the other, and Update moves the alpha one step per frame until the flagged fade is done. Callers
 * that wait for black poll canDoAction, which Update raises at the end of a fade-in. The animation
 * setting is read again on each call, and when it is off the flags and the collider are left
 * alone.
 */
#include "src/screens/loading_animation.hpp"

#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<LoadingAnimation> LoadingAnimation::instance_;

LoadingAnimation* LoadingAnimation::Instance() {
  LoadingAnimation* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("LoadingAnimation not found!");
  return found;
}

bool LoadingAnimation::AnimationOn() { return engine::Settings::GetInt(kAnimationKey, 0) == 1; }

void LoadingAnimation::Awake() {
  if (engine::Renderer* quad = rendToAnimate.Get()) mat_ = quad->SharedMaterial();
  if (engine::Renderer* caption = textRend.Get()) {
    textMat_ = caption->SharedMaterial();
    textSprite_ = caption->GetGameObject().GetComponent<engine::Sprite>();
  }
  // Sets quad and caption to the same alpha from the start, after both materials have been looked
  // up.
  SetColorAlpha(blackOnStart ? alphaLevel : 0.0f);
}

void LoadingAnimation::Start() {
  // On the legacy buttons' layer the quad is a button hit in front of them, so while its collider
  // is on it takes their touches.
  if (engine::Renderer* quad = rendToAnimate.Get()) quad->GetGameObject().SetLayer(TouchObserver::buttonLayer);
  engine::Vector3 position = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({0.0f, 0.0f, position.z});
  if (engine::Renderer* quad = rendToAnimate.Get()) myCollider_ = quad->GetGameObject().GetComponent<engine::Collider>();
  // The collider is looked up just above, so EnableCollider has no effect before Start has run.
  EnableCollider(false);
}

// The material is read back rather than the stored copy, so a fade continues from whatever alpha
// the quad has now.
float LoadingAnimation::ColorAlpha() const { return mat_ ? mat_->color.a : alpha_; }

void LoadingAnimation::SetColorAlpha(float alpha) {
  alpha_ = alpha;
  if (mat_) mat_->color.a = alpha;
  if (engine::Sprite* sprite = textSprite_.Get()) {
    sprite->color.a = alpha;
  } else if (textMat_) {
    textMat_->color.a = alpha;
  }
}

bool LoadingAnimation::BlocksTouches() const {
  const engine::Collider* collider = myCollider_.Get();
  return collider && collider->Enabled();
}

void LoadingAnimation::EnableCollider(bool enabled) {
  if (engine::Collider* collider = myCollider_.Get()) collider->SetEnabled(enabled);
}

// Touches are blocked from the first frame of the fade-in, while canDoAction waits for its end.
// With the animation off, the caller may go on at once.
void LoadingAnimation::ShowBlack() {
  if (!AnimationOn()) {
    canDoAction = true;
    return;
  }
  showBlack = true;
  hideBlack = false;
  EnableCollider(true);
}

void LoadingAnimation::HideBlack() {
  if (!AnimationOn()) {
    SetColorAlpha(0.0f);
    return;
  }
  hideBlack = true;
  showBlack = false;
  // Touches pass again as soon as the fade-out begins, not when it ends.
  EnableCollider(false);
}

void LoadingAnimation::ShowAndHideBlack() {
  if (!AnimationOn()) {
    SetColorAlpha(0.0f);
    return;
  }
  SetColorAlpha(1.0f);
  hideBlack = true;
  showBlack = false;
  EnableCollider(false);
}

void LoadingAnimation::Update() {
  if (showBlack) {
    if (ColorAlpha() < alphaLevel) {
      // A step may overshoot, and the next frame corrects it: with alphaLevel 0.72 the alpha
      // reaches 0.75, then is set to 0.72 and the fade is reported as done.
      SetColorAlpha(ColorAlpha() + kFadeStep);
    } else {
      SetColorAlpha(alphaLevel);
      showBlack = false;
      canDoAction = true;
    }
  }
  if (hideBlack) {
    if (ColorAlpha() > 0.0f) {
      SetColorAlpha(ColorAlpha() - kFadeStep);
    } else {
      hideBlack = false;
      SetColorAlpha(0.0f);
    }
  }
}

}  // namespace game
