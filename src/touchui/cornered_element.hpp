#pragma once

#include <string>

#include "engine/math/bounds.hpp"
#include "src/foundation/bases/storing_component.hpp"

namespace game {

// Pins its object to an edge or a corner of the view of an orthographic camera (found by tag):
// the object's box edge ends up `margin` inside the view's edge, keeping the offset between its
// pivot and its box centre. Runs once, when it starts.
class CorneredElement : public StoringComponent {
 public:
  enum class ScreenPlacement { Top = 0, Right = 1, Bottom = 2, Left = 3, TopLeft = 4, TopRight = 5, BottomLeft = 6, BottomRight = 7 };

  ScreenPlacement placement = ScreenPlacement::Top;
  engine::Vector2 margin;  // world units
  std::string camerasTag = "MainCamera";
  bool placeByCollider = false;
  bool scaleMarginWithTransform = false;
  bool ignoreObjectSize = false;  // put the centre, not the edge, at the margin
  bool setLocalPosition = false;
  bool update = false;  // not read
  engine::Bounds bounds;

  void CalculateBounds();
  void PlaceInCorner();

  void Start() override;
};

}  // namespace game
