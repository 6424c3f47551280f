/*
 * Shows the object's renderer and fades its material in a routine that steps at the end of each
 * frame. Awake has to capture the renderer and material before Play can show anything.
 */
#include "src/run/presentation/flash_effect.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<FlashEffect> FlashEffect::instance_;

FlashEffect* FlashEffect::Instance() { return CachedInstance(instance_); }

void FlashEffect::Awake() {
  if (engine::Renderer* renderer = GetGameObject().GetComponent<engine::Renderer>()) {
    rend_ = renderer;
    // This is the shared material, so the fade also reaches whatever else is drawn with it.
    mat_ = renderer->SharedMaterial();
  }
}

void FlashEffect::Play() { StartRoutine("FlashRoutine", FlashRoutine()); }

void FlashEffect::SetAlpha(float alpha) {
  if (mat_) mat_->color.a = alpha;
}

engine::Routine FlashEffect::FlashRoutine() {
  if (mat_) mat_->color = engine::Color::White();
  if (engine::Renderer* renderer = rend_.Get()) renderer->SetEnabled(true);
  float alpha = 0.95f;
  SetAlpha(alpha);
  for (;;) {
    co_await engine::EndOfFrame{};
    // Tested after the wait, so the last alpha stays up for one frame before the renderer goes
    // off.
    if (alpha <= 0.0f) break;
    alpha -= 0.05f;
    SetAlpha(alpha);
  }
  if (engine::Renderer* renderer = rend_.Get()) renderer->SetEnabled(false);
}

}  // namespace game
