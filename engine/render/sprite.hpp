#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Renderer;

// Base of the 2D sprite kit's components. Each sits beside a Renderer (a SpriteRenderer is
// added when the object has none) whose local bounds are the sprite's box: centred on the
// object, `Size()` wide and high in world units, flat in z. Recorded, not drawn.
class SpriteKitElement : public Component {
 public:
  // The box's width and height in world units (1 x 1 until set).
  [[nodiscard]] Vector2 Size() const { return size_; }
  void SetSize(Vector2 size);
  // The renderer that carries the box (added on first use when missing).
  Renderer& BoxRenderer();

  void Awake() override { ApplyBox(); }

 private:
  void ApplyBox();
  Vector2 size_{1.0f, 1.0f};
};

// A sprite: one frame of a sprite collection drawn on a quad, tinted by a colour.
class Sprite : public SpriteKitElement {
 public:
  Color color = Color::White();
  std::string spriteName;  // the frame shown
};

// Plays clips of sprite frames; the toolkit only ever shows a chosen frame of its default clip.
class SpriteAnimation final : public SpriteKitElement {
 public:
  std::string defaultClipName = "Default";
  int defaultClipFrameCount = 2;  // frames of the default clip

  // Shows frame `frame` of the default clip and stays there; clamped into the clip.
  void SetFrame(int frame);
  [[nodiscard]] int CurrentFrame() const { return currentFrame_; }
  // How often a frame was set (recorded for tests).
  [[nodiscard]] int FrameSetCount() const { return frameSetCount_; }

 private:
  int currentFrame_ = 0;
  int frameSetCount_ = 0;
};

// A nine-sliced (bordered) sprite stretched to a size given in tenths of a world unit:
// dimensions (20, 10) make a 2 x 1 box.
class SlicedSprite final : public SpriteKitElement {
 public:
  Color color = Color::White();
  std::string spriteName;

  [[nodiscard]] Vector2 Dimensions() const { return Size() * 10.0f; }
  void SetDimensions(Vector2 dimensions) { SetSize(dimensions * 0.1f); }
};

}  // namespace engine
