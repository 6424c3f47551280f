#pragma once

#include "engine/core/component.hpp"

namespace engine {

// A UI group whose alpha applies to everything below it and which can stop touches from
// reaching the elements behind it. The stand-in records what the game sets.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;           // 0 transparent .. 1 opaque; not clamped
  bool interactable = true;     // the group's elements react to input
  bool blocksRaycasts = true;   // the group catches touches (blocks what lies behind it)
};

}  // namespace engine
