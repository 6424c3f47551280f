/*
 * Looks up a bike's base figures by using its type as an index into a constant table, then copies
 * the row into a new record and adds the shared speeds.
 */
#include "src/economy/vehicles_configuration.hpp"

#include <array>

namespace game {

namespace {

struct CatalogueRow {
  int lives;
  float acceleration;
  float brake;
  float handling;
  float maxSpeed;
};

// Every bike has the same minimum and cruising speed.
constexpr float kCatalogueMinSpeed = 15.53428f;

// Rows follow the numbering of PlayerVehicleType and columns the field order of CatalogueRow. A
// missing row would still compile and read as zeros.
constexpr std::array<CatalogueRow, kPlayerVehicleTypeCount> kCatalogue{{
    {1, 0.2f, 0.8f, 0.7f, 106.0f},
    {1, 0.2f, 0.9f, 0.8f, 101.0f},
    {1, 0.2f, 1.0f, 0.5f, 100.0f},
    {1, 0.25f, 1.1f, 0.6f, 110.0f},
    {1, 0.25f, 1.8f, 0.9f, 84.0f},
    {1, 0.35f, 1.3f, 0.8f, 184.0f},
    {3, 0.3f, 1.2f, 0.7f, 157.0f},
    {3, 0.3f, 1.3f, 0.7f, 119.0f},
    {3, 0.3f, 1.4f, 0.7f, 115.0f},
    {3, 0.4f, 1.5f, 1.2f, 178.0f},
}};

}  // namespace

VehicleParameters VehiclesConfiguration::GetVehicleParameters(PlayerVehicleType vehicleType) {
  const int index = static_cast<int>(vehicleType);
  if (index < 0 || index >= kPlayerVehicleTypeCount) return {};
  const CatalogueRow& row = kCatalogue[static_cast<std::size_t>(index)];
  // A fresh copy, so callers may scale it freely; vehicleName stays empty.
  VehicleParameters parameters;
  parameters.lives = row.lives;
  parameters.acceleration = row.acceleration;
  parameters.brake = row.brake;
  parameters.handling = row.handling;
  parameters.minSpeed = kCatalogueMinSpeed;
  parameters.defaultSpeed = kCatalogueMinSpeed;
  parameters.maxSpeed = row.maxSpeed;
  return parameters;
}

}  // namespace game
