#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// A UI scroll view: the content rectangle the user drags inside the view, along the axes that
// are switched on. The stand-in records the settings; dragging is not simulated.
class ScrollRect final : public Component {
 public:
  bool horizontal = true;
  bool vertical = true;
  // Scroll positions of the content, 0 (start) to 1 (end) along each axis.
  float horizontalNormalizedPosition = 0.0f;
  float verticalNormalizedPosition = 0.0f;
  Ref<RectTransform> content;
};

}  // namespace engine
