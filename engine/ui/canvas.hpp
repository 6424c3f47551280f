#pragma once

#include "engine/core/component.hpp"

namespace engine {

// The root of a screen-space UI: its rectangle is the whole screen, in pixels from the bottom
// left corner, and the elements below it are drawn in hierarchy order (a child after its parent,
// a later sibling after an earlier one). Canvases are drawn by `sortingOrder`, then in the order
// they were switched on. Only what lies under an enabled canvas takes touches.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
