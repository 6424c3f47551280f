#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

// A text label of the 2D sprite kit, drawn from a bitmap font with a vertical colour ramp from
// `topColor` to `bottomColor`. Recorded, not drawn.
class SpriteFont : public Component {
 public:
  std::string text;
  Color topColor = Color::White();
  Color bottomColor = Color::White();
};

}  // namespace engine
