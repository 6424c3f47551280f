#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// The rectangle placement of a UI element inside its parent rectangle: anchors and pivot as
// fractions of the parent (0..1), position and size in canvas units. Recorded, not laid out.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;  // pivot relative to the anchors
  Vector2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span
};

}  // namespace engine
