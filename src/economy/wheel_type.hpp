#pragma once

namespace game {

// The wheel kinds (on a bike, the rider's look); passed through unchanged.
enum class WheelType {
  Wheel1 = 0,
  Wheel2 = 1,
  Wheel3 = 2,
  Wheel4 = 3,
  Wheel5 = 4,
  Wheel6 = 5,
  Wheel7 = 6,
  Wheel8 = 7,
  Wheel9 = 8,
  Wheel10 = 9,
  Wheel11 = 10,
};

}  // namespace game
