#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

// What the UI tells a handler of a pointer gesture: where the pointer is and how far it moved
// since the last notification, in screen pixels.
struct PointerEventData {
  Vector2 position;
  Vector2 delta;
  int pointerId = 0;
};

}  // namespace engine
