#pragma once

#include "engine/engine.hpp"
#include "src/economy/wheel_type.hpp"

namespace game {

// Sits on the player's vehicle object and applies a wheel kind to the vehicle model (on a bike,
// the rider's look). The model's wheel changers read `ActualWheels`.
class VehicleWheels : public engine::Component {
 public:
  void SetWheels(WheelType type);
  [[nodiscard]] WheelType ActualWheels() const { return wheels_; }
  [[nodiscard]] int SetCount() const { return setCount_; }

 private:
  WheelType wheels_ = WheelType::Wheel1;
  int setCount_ = 0;
};

}  // namespace game
