/*
 * Maps each kind to fixed text, with a numeric fallback for values that match no case.
 */
#include "src/run/powerups/power_up_type.hpp"

namespace game {

std::string PowerUpTypeName(PowerUpType type) {
  switch (type) {
    case PowerUpType::Ammo: return "Ammo";
    case PowerUpType::Health: return "Health";
    case PowerUpType::Nitro: return "Nitro";
    case PowerUpType::CoinsMagnet: return "CoinsMagnet";
    case PowerUpType::Invincible: return "Invincible";
    case PowerUpType::SmallCar: return "SmallCar";
    case PowerUpType::MegaSpeed: return "MegaSpeed";
    case PowerUpType::CoinMultiplier: return "CoinMultiplier";
  }
  // Reached only by a value cast from outside the enum: 9 gives "9".
  return std::to_string(static_cast<int>(type));
}

}  // namespace game
