/*
 * Turns the frame's touches into pointer-down, begin-drag and click notifications. Process takes
 * each finger through a slot in presses_: Began fills one, Moved feeds BeginDragIfMoved, and Ended
 * or Canceled frees it. A finger without a slot is ignored until it begins again.
 */
#include "engine/ui/standalone_input_module.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/drag_handler.hpp"
#include "engine/ui/pointer_down_handler.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

// Only slots that are down count, as a freed slot keeps its old fingerId.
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

void StandaloneInputModule::BeginDragIfMoved(Press& press, Vector2 position) {
  const Vector2 delta = position - press.last;
  press.last = position;
  // Measured in a straight line from the start, and exactly 10 pixels is enough. A press at x 100
  // that moves level to 106 and then 112 starts dragging on the second move, with a delta of 6.
  if (press.dragging || (position - press.start).Magnitude() < kDragThreshold) return;
  // Set before the handler is looked up, so a press without a target or handler is not tried
  // again.
  press.dragging = true;
  GameObject* target = press.target.Get();
  if (!target) return;
  if (auto* handler = target->GetComponentInParent<IBeginDragHandler>())
    handler->OnBeginDrag(PointerEventData{.position = position, .delta = delta, .pointerId = press.fingerId});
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
        press->target = EventSystem::RaycastTarget(touch.position);
        press->start = touch.position;
        press->last = touch.position;
        press->down = true;
        press->dragging = false;
        // The slot is complete before the handler runs, so Pressed already answers for this finger
        // inside OnPointerDown.
        if (GameObject* target = press->target.Get())
          if (auto* handler = target->GetComponentInParent<IPointerDownHandler>())
            handler->OnPointerDown(PointerEventData{.position = touch.position, .delta = {}, .pointerId = touch.fingerId});
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        Press* press = Slot(touch.fingerId);
        if (!press) break;
        // Read before the slot is cleared; the slot in turn is cleared before onClick is raised,
        // so Pressed no longer reports this press during the click.
        Button* pressed = press->button.Get();
        press->down = false;
        press->button.Reset();
        press->target.Reset();
        if (touch.phase == TouchPhase::Canceled || !pressed) break;
        if (EventSystem::ButtonAt(touch.position) == pressed && pressed->IsInteractable()) pressed->onClick.Raise();
        break;
      }
      case TouchPhase::Moved:
        if (Press* press = Slot(touch.fingerId)) BeginDragIfMoved(*press, touch.position);
        break;
      case TouchPhase::Stationary: break;
    }
  }
}

}  // namespace engine
