#pragma once

#include "engine/engine.hpp"
#include "engine/math/bounds.hpp"

namespace game {

// Base of the world-space GUI's touch surfaces: the box around every renderer of the object and
// its descendants.
class ElementGUI : public engine::Component {
 public:
  // Recomputed on every read while `recalculateBounds` is set (always); keeps its previous
  // value (initially empty) when there is no renderer.
  [[nodiscard]] engine::Bounds Bounds();

  bool recalculateBounds = true;

 protected:
  engine::Bounds bounds;
};

}  // namespace game
