#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Button;
class GameObject;

// The event dispatcher's input: each frame it reads the touches the host fed in. A finger that
// begins tells the nearest pointer-down handler on the object under it, or above it, and presses
// the button under it; a finger that ends over the button it pressed clicks it
// (when the button is still interactable); a finger that ends elsewhere or is cancelled releases
// without a click. Each finger keeps its own press. A held finger that moves `kDragThreshold`
// pixels from where it went down begins a drag: the nearest begin-drag handler on the object it
// went down on, or above it, is told once for that press.
class StandaloneInputModule final : public Component {
 public:
  static constexpr int kFingers = 10;
  static constexpr float kDragThreshold = 10.0f;

  // Called by the current event dispatcher once per frame.
  void Process();

  // The button finger `fingerId` pressed and has not lifted yet, or null.
  [[nodiscard]] Button* Pressed(int fingerId) const;

 private:
  struct Press {
    int fingerId = 0;
    Ref<Button> button;
    Ref<GameObject> target;  // what the finger went down on
    Vector2 start;
    Vector2 last;
    bool down = false;
    bool dragging = false;
  };
  static void BeginDragIfMoved(Press& press, Vector2 position);
  Press* Slot(int fingerId);

  std::array<Press, kFingers> presses_{};
};

}  // namespace engine
