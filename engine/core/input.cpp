#include "engine/core/input.hpp"

namespace engine {

void InputState::SetMouseButton(int button, bool held) {
  if (button >= 0 && button < kMouseButtons) mouse_[static_cast<std::size_t>(button)] = held;
}

void InputState::EndFrame() {
  previousKeys_ = keys_;
  previousMouse_ = mouse_;
  previousMousePosition_ = mousePosition_;
}

bool InputState::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[static_cast<std::size_t>(button)];
}

bool InputState::GetMouseButtonDown(int button) const {
  return GetMouseButton(button) && !previousMouse_[static_cast<std::size_t>(button)];
}

bool InputState::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && !mouse_[static_cast<std::size_t>(button)] &&
         previousMouse_[static_cast<std::size_t>(button)];
}

Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return {};
  return touches_[static_cast<std::size_t>(index)];
}

}  // namespace engine
