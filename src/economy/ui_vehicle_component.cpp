/*
 * Maps a garage entry's bike to its coin shop product and passes a wheel choice on to the entry's
 * wheel changer, if it has one.
 */
#include "src/economy/ui_vehicle_component.hpp"

#include "src/economy/vehicle_wheels.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

CoinsShop::ProductType UIVehicleComponent::GetProductType() const {
  const int index = static_cast<int>(vehicleType);
  if (index < 0 || index >= kPlayerVehicleTypeCount) {
    engine::Debug::LogError("BRAKUJE SWITCHA DLA WYBRANEGO POJAZDU!");
    return CoinsShop::ProductType::Vehicle1;
  }
  // Relies on the shop listing its bike products from Vehicle1 on in the order of the bike types:
  // index 3 gives Vehicle1 + 3.
  return static_cast<CoinsShop::ProductType>(static_cast<int>(CoinsShop::ProductType::Vehicle1) + index);
}

void UIVehicleComponent::SetWheels(WheelType type) {
  if (VehicleWheels* changer = wheels.Get()) changer->SetWheels(type);
}

}  // namespace game
