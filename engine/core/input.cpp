/*
 * Holds the input that one frame sees and steps it to the next. The setters and finger methods
 * write the current state, and the button edges come from comparing it with a copy of the previous
 * frame. EndFrame makes that copy and advances the fingers, so it has to run after the frame's
 * readers and before new input is fed; a key set just before it would show no down edge.
 */
#include "engine/core/input.hpp"

#include <algorithm>

namespace engine {

void InputState::SetMouseButton(int button, bool held) {
  if (button >= 0 && button < kMouseButtons) mouse_[static_cast<std::size_t>(button)] = held;
}

void InputState::EndFrame() {
  previousKeys_ = keys_;
  previousMouse_ = mouse_;
  previousMousePosition_ = mousePosition_;
  // Fingers whose end was reported go before the loop below; in the other order, an end phase set
  // by the loop would be erased unreported.
  std::erase_if(fingers_, [](const Finger& finger) {
    return finger.touch.phase == TouchPhase::Ended || finger.touch.phase == TouchPhase::Canceled;
  });
  for (Finger& finger : fingers_) {
    finger.reported = finger.touch.position;
    finger.touch.deltaPosition = Vector2::Zero();
    // A press and release within one frame shows Began there, takes the stored ending here, and is
    // erased by the next EndFrame.
    finger.touch.phase = finger.endAsked ? finger.ending : TouchPhase::Stationary;
    finger.endAsked = false;
  }
}

InputState::Finger* InputState::FindFinger(int fingerId) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch.fingerId == fingerId; });
  return it == fingers_.end() ? nullptr : &*it;
}

void InputState::SetScreenCovered(bool covered) {
  // Only the change to covered cancels. EndFinger alters phases without erasing, so this loop's
  // iterators stay valid.
  if (covered && !covered_)
    for (Finger& finger : fingers_) EndFinger(finger.touch.fingerId, TouchPhase::Canceled);
  covered_ = covered;
}

void InputState::PressFinger(int fingerId, Vector2 position) {
  if (covered_) return;
  std::erase_if(fingers_, [&](const Finger& f) { return f.touch.fingerId == fingerId; });
  Finger finger;
  finger.touch = Touch{fingerId, position, Vector2::Zero(), TouchPhase::Began};
  finger.reported = position;
  fingers_.push_back(finger);
}

bool InputState::MoveFinger(int fingerId, Vector2 position) {
  Finger* finger = FindFinger(fingerId);
  if (!finger || finger->endAsked) return false;
  Touch& touch = finger->touch;
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return false;
  touch.position = position;
  // Measured from the last reported position, so moves within a frame add up: x 10 to 14 to 20
  // gives 10.
  touch.deltaPosition = position - finger->reported;
  if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
  return true;
}

bool InputState::EndFinger(int fingerId, TouchPhase phase) {
  Finger* finger = FindFinger(fingerId);
  if (!finger || finger->endAsked) return false;
  Touch& touch = finger->touch;
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return false;
  // Overwriting Began would hide the press, so the end is set aside for EndFrame.
  if (touch.phase == TouchPhase::Began) {
    finger->endAsked = true;
    finger->ending = phase;
  } else {
    touch.phase = phase;
  }
  return true;
}

bool InputState::ReleaseFinger(int fingerId) { return EndFinger(fingerId, TouchPhase::Ended); }

bool InputState::CancelFinger(int fingerId) { return EndFinger(fingerId, TouchPhase::Canceled); }

bool InputState::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[static_cast<std::size_t>(button)];
}

bool InputState::GetMouseButtonDown(int button) const {
  // GetMouseButton checks the range first, which keeps this index within the array.
  return GetMouseButton(button) && !previousMouse_[static_cast<std::size_t>(button)];
}

bool InputState::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && !mouse_[static_cast<std::size_t>(button)] &&
         previousMouse_[static_cast<std::size_t>(button)];
}

Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return {};
  return fingers_[static_cast<std::size_t>(index)].touch;
}

}  // namespace engine
