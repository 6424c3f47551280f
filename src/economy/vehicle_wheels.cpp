#include "src/economy/vehicle_wheels.hpp"

namespace game {

void VehicleWheels::SetWheels(WheelType type) {
  wheels_ = type;
  ++setCount_;
}

}  // namespace game
