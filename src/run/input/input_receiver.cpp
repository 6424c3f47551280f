/*
 * Turns touch messages and the space key into one held-or-released state plus an event. Both
 * sources go through TouchDown and TouchUp, so listeners cannot tell them apart.
 */
#include "src/run/input/input_receiver.hpp"

#include "engine/core/facades.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

InputReceiver* InputReceiver::Instance() { return CachedInstance(instance_); }

void InputReceiver::Awake() {
  RegisterMessage("TouchDown", [this](std::string_view) { TouchDown(); });
  RegisterMessage("TouchUp", [this](std::string_view) { TouchUp(); });
}

void InputReceiver::TouchDown() {
  // The event goes out before the state is stored, so a handler that reads InputOn still sees the
  // previous value.
  OnInputChange.Raise(true);
  inputOn_ = true;
}

void InputReceiver::TouchUp() {
  OnInputChange.Raise(false);
  inputOn_ = false;
}

void InputReceiver::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) TouchDown();
  if (engine::Input::GetKeyUp(engine::KeyCode::Space)) TouchUp();
}

void InputReceiver::OnDestroy() {
  inputOn_ = false;
  // Another receiver may already be the cached instance, and that one must stay.
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace game
