/*
 * Runs a fade as a small state machine: ShowBlack and HideBlack merely set flags, and Update moves
 * the opacity one step per frame until the target is reached, then clears the flag. The opacity is
 * not stored here but read back from the sprite or material each time, so a fade reversed halfway
 * continues from the present value.
 */
#include "src/screens/widgets/black_tex_controller.hpp"

#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<BlackTexController> BlackTexController::instance_;

BlackTexController* BlackTexController::Instance() {
  BlackTexController* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("BlackTexController not found!");
  return found;
}

void BlackTexController::Awake() {
  engine::Transform& own = GetTransform();
  // Centres the overlay on its parent but keeps z, which holds its depth.
  own.SetLocalPosition({0.0f, 0.0f, own.LocalPosition().z});
  sprite_ = GetGameObject().GetComponent<engine::Sprite>();
  SetColorAlpha(0.0f);
}

float BlackTexController::ColorAlpha() const {
  // The sprite takes precedence over the renderer's material, in the same order as SetColorAlpha,
  // so reads and writes meet the same colour.
  if (const engine::Sprite* sprite = sprite_.Get()) return sprite->color.a;
  if (engine::Renderer* renderer = GetGameObject().GetComponent<engine::Renderer>()) return renderer->GetMaterial().color.a;
  return 0.0f;
}

void BlackTexController::SetColorAlpha(float alpha) {
  engine::Color color;
  if (engine::Sprite* sprite = sprite_.Get()) {
    sprite->color.a = alpha;
    color = sprite->color;
  } else if (engine::Renderer* renderer = GetGameObject().GetComponent<engine::Renderer>()) {
    renderer->GetMaterial().color.a = alpha;
    color = renderer->GetMaterial().color;
  } else {
    return;
  }
  for (engine::Transform* child : GetTransform().Children())
    if (auto* childSprite = child->GetGameObject().GetComponent<engine::Sprite>()) childSprite->color = color;
}

void BlackTexController::ShowBlack(float level) {
  // Takes effect in the next Update. A level below the present opacity is not faded to: from 0.75,
  // ShowBlack(0.5) drops to 0.5 in one frame.
  alphaLevel = level;
  showBlack = true;
  hideBlack = false;
}

void BlackTexController::HideBlack() {
  showBlack = false;
  hideBlack = true;
}

void BlackTexController::Update() {
  if (showBlack) {
    const float alpha = ColorAlpha();
    if (alpha < alphaLevel) {
      SetColorAlpha(alpha + kStep);
    } else {
      // Sets the exact level, because the last step can overshoot it: with a level of 0.72, a step
      // from 0.70 gives 0.75 for one frame.
      SetColorAlpha(alphaLevel);
      showBlack = false;
    }
  }
  if (hideBlack) {
    const float alpha = ColorAlpha();
    if (alpha > 0.0f) {
      SetColorAlpha(alpha - kStep);
    } else {
      // Likewise removes a slightly negative opacity left by the last step.
      SetColorAlpha(0.0f);
      hideBlack = false;
    }
  }
}

}  // namespace game
