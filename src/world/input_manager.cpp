#include "src/world/input_manager.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<InputManager> InputManager::instance_;

InputManager* InputManager::Instance() { return CachedInstance(instance_); }

}  // namespace game
