#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

class RectTransform;

// An axis-aligned rectangle on the screen, in pixels.
struct ScreenRect {
  Vector2 min;
  Vector2 max;

  [[nodiscard]] Vector2 Center() const { return (min + max) * 0.5f; }
  [[nodiscard]] Vector2 Size() const { return max - min; }
  // Edges included.
  [[nodiscard]] bool Contains(Vector2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

// Where `rect` lies on the screen: its anchors span its parent's rectangle (the screen at the
// canvas or at an object without a rectangle), its size is that span plus `sizeDelta`, its pivot
// sits at the anchor point plus `anchoredPosition`, and the object's local x/y scale shrinks or
// grows it about the pivot, all the way up the hierarchy. Rotation is not applied.
ScreenRect ScreenRectOf(const RectTransform& rect);

}  // namespace engine
