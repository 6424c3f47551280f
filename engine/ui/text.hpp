#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

// A UI text label: the string shown in its rectangle, in a colour. Recorded, not drawn.
class Text final : public Component {
 public:
  std::string text;
  Color color = Color::White();
};

}  // namespace engine
