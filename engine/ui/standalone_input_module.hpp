#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Button;

// The event dispatcher's input: each frame it reads the touches the host fed in. A finger that
// begins presses the button under it; a finger that ends over the button it pressed clicks it
// (when the button is still interactable); a finger that ends elsewhere or is cancelled releases
// without a click. Each finger keeps its own press.
class StandaloneInputModule final : public Component {
 public:
  static constexpr int kFingers = 10;

  // Called by the current event dispatcher once per frame.
  void Process();

  // The button finger `fingerId` pressed and has not lifted yet, or null.
  [[nodiscard]] Button* Pressed(int fingerId) const;

 private:
  struct Press {
    int fingerId = 0;
    Ref<Button> button;
    bool down = false;
  };
  Press* Slot(int fingerId);

  std::array<Press, kFingers> presses_{};
};

}  // namespace engine
