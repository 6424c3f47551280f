#pragma once

#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"

namespace game {

// Shared settings of the stretchers: each, when it starts, stretches its target to the width
// (W) and height of an orthographic camera's view (found by `cameraTag`) minus a margin on each
// side, along the axes switched on. No camera logs "Camera is null" and changes nothing; a
// camera that is not orthographic (W < 0) or a zero unit size changes nothing and warns, where
// the stretch would come out negative or infinite.
class ScreenStretcher : public engine::Component {
 public:
  std::string cameraTag;
  engine::Vector2 margin;  // world units
  bool axisX = true;
  bool axisY = true;
  bool update = false;  // not read

 protected:
  explicit ScreenStretcher(std::string tag) : cameraTag(std::move(tag)) {}
  struct View {
    float width;        // W
    float halfHeight;   // the camera's orthographic size
  };
  // The view to stretch to, or none (logged).
  [[nodiscard]] std::optional<View> FindView() const;
};

// Sizes a sliced sprite (tenths of a unit): width (W - 2 margin.x) x 10, height (2h - 2 margin.y) x 10.
class StretchBorderToScreen : public ScreenStretcher {
 public:
  StretchBorderToScreen() : ScreenStretcher("GUICamera") {}
  engine::Ref<engine::SlicedSprite> boxCollider;  // else the one of the same object
  void SetBorderSizeToScreen();
  void Start() override { SetBorderSizeToScreen(); }
};

// Sizes a box collider: x = W - 2 margin.x, y = 2h - 2 margin.y; its z size becomes 0.
class StretchBoxColliderToScreen : public ScreenStretcher {
 public:
  StretchBoxColliderToScreen() : ScreenStretcher("MainCamera") {}
  engine::Ref<engine::BoxCollider> boxCollider;  // else the one of the same object
  void SetBorderSizeToScreen();
  void Start() override { SetBorderSizeToScreen(); }
};

// Scales the object: x = (W - 2 margin.x) / u.x, y = (h - 2 margin.y) / u.y with u the
// renderer's unscaled box size; the height uses h, half the visible height.
class StretchScaleToScreen : public ScreenStretcher {
 public:
  StretchScaleToScreen() : ScreenStretcher("GUICamera") {}
  void SetScaleSizeToScreen();
  void Start() override { SetScaleSizeToScreen(); }
};

}  // namespace game
