#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

// A UI image: a sprite drawn in its rectangle, tinted by a colour. Recorded, not drawn.
class Image final : public Component {
 public:
  Color color = Color::White();
  std::string sprite;          // name of the sprite shown; empty for a plain rectangle
  bool raycastTarget = true;   // the image catches touches
  float fillAmount = 1.0f;     // shown share of a filled image, 0..1
};

}  // namespace engine
