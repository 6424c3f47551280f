#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "src/economy/wheel_type.hpp"

namespace game {

class WheelChanger;

// Sits on a bike model (in the garage and on the player's vehicle) and applies a wheel kind to
// every wheel changer of the model, in list order. On a bike the same call dresses the rider:
// the screens and the run pass the character id as the wheel kind.
class VehicleWheels : public engine::Component {
 public:
  void SetWheels(WheelType type);
  // The kind applied last.
  [[nodiscard]] WheelType ActualWheels() const { return wheels_; }

  std::vector<engine::Ref<WheelChanger>> vehicleWheelChangers;

 private:
  WheelType wheels_ = WheelType::Wheel1;
};

}  // namespace game
