#include "src/economy/wheels_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<WheelsController> WheelsController::instance_;

WheelsController* WheelsController::Instance() { return CachedInstance(instance_); }

}  // namespace game
