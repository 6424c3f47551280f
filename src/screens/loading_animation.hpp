#pragma once

#include <memory>

#include "engine/engine.hpp"

namespace engine {
class Collider;
class Renderer;
class Sprite;
struct Material;
}  // namespace engine

namespace game {

// The scene's black full-screen cover. With the settings store's integer "LoadingAnimation" at
// 1 it fades in and out by 0.05 of alpha per rendered frame (so a full fade takes 20 frames) and
// its collider swallows touches while it is shown (the quad sits on the legacy buttons' layer,
// so it blocks the buttons behind it); otherwise it appears and disappears at once.
// The cover's alpha is the quad material's; the caption (a sprite, or its material) follows it.
class LoadingAnimation : public engine::Component {
 public:
  static constexpr const char* kAnimationKey = "LoadingAnimation";
  static constexpr float kFadeStep = 0.05f;  // alpha per rendered frame

  // The scene's cover; logs "LoadingAnimation not found!" at error level when there is none.
  static LoadingAnimation* Instance();

  void Awake() override;
  void Start() override;
  void Update() override;

  // Fades the cover in (or, with the animation off, only sets `canDoAction`).
  void ShowBlack();
  // Fades the cover out (or, with the animation off, makes it transparent at once).
  void HideBlack();
  // Jumps to black and fades out (or, with the animation off, makes it transparent at once).
  void ShowAndHideBlack();

  [[nodiscard]] float ColorAlpha() const;
  void SetColorAlpha(float alpha);
  [[nodiscard]] bool BlocksTouches() const;

  engine::Ref<engine::Renderer> rendToAnimate;
  engine::Ref<engine::Renderer> textRend;
  bool blackOnStart = false;
  float alphaLevel = 1.0f;
  // True once the cover is fully shown; the caller that acts on it clears it.
  bool canDoAction = false;
  bool showBlack = false;
  bool hideBlack = false;

 private:
  static bool AnimationOn();
  void EnableCollider(bool enabled);

  static engine::Ref<LoadingAnimation> instance_;
  std::shared_ptr<engine::Material> mat_;
  std::shared_ptr<engine::Material> textMat_;
  engine::Ref<engine::Sprite> textSprite_;
  engine::Ref<engine::Collider> myCollider_;
  float alpha_ = 0.0f;  // without a quad material
};

}  // namespace game
