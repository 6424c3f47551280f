#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// The rectangle placement of a UI element inside its parent rectangle: anchors and pivot as
// fractions of the parent (0..1), position and size in canvas units.
//
// It drives its object's Transform: the local position's x and y are the parent rectangle's
// anchor reference point (the point between the anchors picked by the pivot) plus
// `AnchoredPosition()`; z is left alone. A parent without a RectTransform counts as a rectangle
// of size zero at its origin. A transform moved directly since the last placement gives the
// anchored position it now stands at. A setter places the element and its child rectangles at
// once; ForceUpdateCanvases places every rectangle again (after a parent changed size).
class RectTransform final : public Component {
 public:
  [[nodiscard]] Vector2 AnchorMin() const { return anchorMin_; }
  [[nodiscard]] Vector2 AnchorMax() const { return anchorMax_; }
  [[nodiscard]] Vector2 Pivot() const { return pivot_; }
  [[nodiscard]] Vector2 SizeDelta() const { return sizeDelta_; }
  [[nodiscard]] Vector2 AnchoredPosition() const;
  // Anchors and pivot keep the anchored position: the element moves with them.
  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  void SetAnchors(Vector2 anchor) { SetAnchors(anchor, anchor); }
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 pivot);
  void SetSizeDelta(Vector2 sizeDelta);
  void SetAnchoredPosition(Vector2 position);

  // The element's size: the size delta plus the anchors' span of the parent's size.
  [[nodiscard]] Vector2 Size() const;
  // The rectangle in the element's own space (the pivot at the origin).
  [[nodiscard]] Rect GetRect() const;
  // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;

  // Places the transform from the anchors and the anchored position, then every child rectangle.
  void Place();

  void Awake() override { Place(); }

 private:
  [[nodiscard]] RectTransform* ParentRect() const;
  // The anchor reference point in the parent's local space.
  [[nodiscard]] Vector2 ReferencePoint() const;
  void PlaceAt(Vector2 anchoredPosition);
  void PlaceChildren();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 anchoredPosition_;
  Vector2 placed_;  // the local x and y written by the last placement
};

// Brings every canvas's layout up to date now: places every rectangle of the loaded scenes
// again, parents first. Counted for tests.
void ForceUpdateCanvases();
[[nodiscard]] int CanvasUpdateCount();

}  // namespace engine
