#pragma once

#include <cstdint>
#include <string>

namespace game {

// The vehicle kinds, in step with the vehicle index of the saved values and the tuning tables.
enum class PlayerVehicleType : std::int32_t {
  Vehicle1 = 0,
  Vehicle2 = 1,
  Vehicle3 = 2,
  Vehicle4 = 3,
  Vehicle5 = 4,
  Vehicle6 = 5,
  Vehicle7 = 6,
  Vehicle8 = 7,
  Vehicle9 = 8,
  Vehicle10 = 9,
};

inline constexpr int kPlayerVehicleTypeCount = 10;

// The kind's enumeration name ("Vehicle3"), the stem of its stored keys.
inline std::string PlayerVehicleTypeName(PlayerVehicleType type) {
  return "Vehicle" + std::to_string(static_cast<int>(type) + 1);
}

}  // namespace game
