#pragma once

#include "src/economy/player_vehicle_type.hpp"
#include "src/economy/vehicle_parameters.hpp"

namespace game {

// The fixed catalogue of the ten bikes' base driving figures.
class VehiclesConfiguration {
 public:
  // The catalogue row of `vehicleType`; a record of zeros for a value outside 0-9.
  static VehicleParameters GetVehicleParameters(PlayerVehicleType vehicleType);
};

}  // namespace game
