#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/product_button.hpp"
#include "src/economy/wheel_type.hpp"

namespace engine {
class Collider;
}

namespace game {

class ButtonObserver;

// One wheel-set button of the garage, bought once with coins.
class WheelComponent : public engine::Component {
 public:
  // The button, fetched on first use; a free wheel set is unlocked then.
  ButtonObserver* ButtonObs() { return button_.Fetch(*this, isFree, productType, lockObject); }
  void UnlockObjectIfBought() { ProductButton::HidePadlockIfBought(lockObject, productType); }

  bool isFree = false;
  WheelType wheelType = WheelType::Wheel1;
  CoinsShop::ProductType productType = CoinsShop::ProductType::Wheel1;
  engine::Ref<engine::GameObject> lockObject;

 private:
  ProductButton button_;
};

// The wheel chooser of the garage. It dresses the coin garage's selected entry and stores the set
// under that bike's key (`Vehicle` + "Wheels", −1 when never chosen). `ActualVehicleWheels` is
// the set applied or found last, which the run's hand-off takes.
class WheelsController : public engine::Component {
 public:
  static WheelsController* Instance();
  static constexpr const char* kWheelsSuffix = "Wheels";

  // Collects the wheel buttons, dresses the selected entry with the character in use and follows
  // the garage's selection.
  void Awake() override;

  [[nodiscard]] int ActualVehicleWheels() const { return actualVehicleWheels_; }
  void SetActualVehicleWheels(WheelType type);
  void ChangeWheels(engine::Collider* collider);

  engine::Ref<engine::Transform> indicator;

 private:
  void OnVehicleChanged();
  void MoveIndicator(const WheelComponent& button);

  static engine::Ref<WheelsController> instance_;
  std::vector<engine::Ref<WheelComponent>> wheels_;
  std::vector<engine::Ref<engine::Collider>> indexes_;
  int actualVehicleWheels_ = 0;
};

}  // namespace game
