/*
 * Switches between two captions by giving their objects opposite active states.
 */
#include "src/screens/boards/gop_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<GOPController> GOPController::instance_;

GOPController* GOPController::Instance() {
  GOPController* found = CachedInstance(instance_);
  // The error is only logged and null is still returned, so a caller has to check the result
  // before using it.
  if (!found) engine::Debug::LogError("GOPController not found!");
  return found;
}

void GOPController::SetBoard(bool isTimeOver) {
  if (engine::GameObject* crash = crashObject.Get()) crash->SetActive(!isTimeOver);
  if (engine::GameObject* time = timeObject.Get()) time->SetActive(isTimeOver);
}

}  // namespace game
