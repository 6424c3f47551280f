#pragma once

#include "engine/math/color.hpp"

namespace engine {

// How the immediate-mode GUI draws a control's text.
struct GUIStyle {
  Color textColor = Color::White();
};

}  // namespace engine
