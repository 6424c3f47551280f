#include "src/economy/ui_vehicles_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/values/values.hpp"

namespace game {

engine::Ref<UIVehiclesController> UIVehiclesController::instance_;

UIVehiclesController* UIVehiclesController::Instance() { return CachedInstance(instance_); }

PlayerVehicleType UIVehiclesController::Vehicle() const {
  return static_cast<PlayerVehicleType>(Values::vehicle.Value());
}

}  // namespace game
