#pragma once

#include <string>

namespace game {

// The kinds of pickup on the road.
enum class PowerUpType {
  Ammo = 0,
  Health = 1,
  Nitro = 2,
  CoinsMagnet = 3,
  Invincible = 4,
  SmallCar = 5,
  MegaSpeed = 6,
  CoinMultiplier = 7,
};

// The kind's name ("CoinsMagnet"); the number as text for a value outside the eight kinds.
std::string PowerUpTypeName(PowerUpType type);

}  // namespace game
