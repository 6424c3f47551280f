/*
 * Keeps the box of the renderer beside a sprite in step with the sprite's size, and holds the
 * chosen animation frame within its clip.
 */
#include "engine/render/sprite.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

Renderer& SpriteKitElement::BoxRenderer() {
  GameObject& object = GetGameObject();
  if (Renderer* renderer = object.GetComponent<Renderer>()) return *renderer;
  return *object.AddComponent<SpriteRenderer>();
}

void SpriteKitElement::SetSize(Vector2 size) {
  size_ = size;
  ApplyBox();
}

void SpriteKitElement::ApplyBox() { BoxRenderer().SetLocalBounds(Bounds(Vector3::Zero(), {size_.x, size_.y, 0.0f})); }

void SpriteAnimation::SetFrame(int frame) {
  // The inner max keeps the upper limit at 0 for a clip without frames; with 2 frames, 5 becomes
  // 1.
  currentFrame_ = std::clamp(frame, 0, std::max(defaultClipFrameCount - 1, 0));
  ++frameSetCount_;
}

}  // namespace engine
