/*
 * Remembers the given wheel kind and passes it to each changer that still exists.
 */
#include "src/economy/vehicle_wheels.hpp"

#include "src/economy/wheel_changer.hpp"

namespace game {

void VehicleWheels::SetWheels(WheelType type) {
  wheels_ = type;
  for (const engine::Ref<WheelChanger>& ref : vehicleWheelChangers)
    if (WheelChanger* changer = ref.Get()) changer->SetWheel(type);
}

}  // namespace game
