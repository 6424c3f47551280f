#include "engine/ui/standalone_input_module.hpp"

#include "engine/core/facades.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

StandaloneInputModule::Press* StandaloneInputModule::Slot(int fingerId) {
  for (Press& press : presses_)
    if (press.down && press.fingerId == fingerId) return &press;
  return nullptr;
}

Button* StandaloneInputModule::Pressed(int fingerId) const {
  for (const Press& press : presses_)
    if (press.down && press.fingerId == fingerId) return press.button.Get();
  return nullptr;
}

void StandaloneInputModule::Process() {
  const int count = Input::TouchCount();
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began: {
        // A finger id seen beginning again lost its end somewhere: its old press is dropped.
        Press* press = Slot(touch.fingerId);
        if (!press)
          for (Press& free : presses_)
            if (!free.down) {
              press = &free;
              break;
            }
        if (!press) break;  // more fingers than slots: this one presses nothing
        press->fingerId = touch.fingerId;
        press->button = EventSystem::ButtonAt(touch.position);
        press->down = true;
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        Press* press = Slot(touch.fingerId);
        if (!press) break;
        Button* pressed = press->button.Get();
        press->down = false;
        press->button.Reset();
        if (touch.phase == TouchPhase::Canceled || !pressed) break;
        if (EventSystem::ButtonAt(touch.position) == pressed && pressed->IsInteractable()) pressed->onClick.Raise();
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary: break;
    }
  }
}

}  // namespace engine
