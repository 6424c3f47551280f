#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

// A sprite of the 2D sprite kit: one frame of a sprite collection drawn on a quad, tinted by a
// colour. Recorded, not drawn.
class Sprite : public Component {
 public:
  Color color = Color::White();
  std::string spriteName;  // the frame shown
};

}  // namespace engine
