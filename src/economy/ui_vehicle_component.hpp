#pragma once

#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/render/material.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/player_vehicle_type.hpp"
#include "src/economy/product_button.hpp"
#include "src/economy/wheel_type.hpp"

namespace game {

class ButtonObserver;
class VehicleWheels;

// One entry of the coin garage: a bike with its run resource name, its garage model, its paint
// and its wheels, and a padlock hidden once the bike is bought with coins.
class UIVehicleComponent : public engine::Component {
 public:
  // The entry's button, fetched on first use; a free entry's bike is unlocked then.
  ButtonObserver* ButtonObs() { return button_.Fetch(*this, isFree, GetProductType(), lockObject); }
  // Vehicle1 + the bike for the ten bikes; any other value logs and gives Vehicle1.
  [[nodiscard]] CoinsShop::ProductType GetProductType() const;
  void UnlockObjectIfBought() { ProductButton::HidePadlockIfBought(lockObject, GetProductType()); }
  void SetWheels(WheelType type);
  void SetWheels(int id) { SetWheels(static_cast<WheelType>(id)); }

  bool isMenuStartModel = false;
  bool isFree = false;
  PlayerVehicleType vehicleType = PlayerVehicleType::Vehicle1;
  engine::Ref<engine::GameObject> uiVehicleModel;
  std::string resourcesName;
  engine::Ref<engine::GameObject> lockObject;
  engine::Ref<VehicleWheels> wheels;
  std::shared_ptr<engine::Material> paintMaterial;
  engine::Color defaultColor = engine::Color::White();

 private:
  ProductButton button_;
};

}  // namespace game
