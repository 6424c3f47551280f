#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace engine {

// A UI button: the event dispatcher raises `onClick` when a finger presses it and is lifted
// over it again while it is interactable. The hit itself comes from a raycast target (an image)
// on the button's object or below it.
class Button final : public Component {
 public:
  bool interactable = true;
  Event<> onClick{"onClick"};

  // Interactable, active and enabled, and every fading group above it interactable.
  [[nodiscard]] bool IsInteractable() const;
};

}  // namespace engine
