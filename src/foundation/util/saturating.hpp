#pragma once

#include <cstdint>
#include <limits>

namespace game {

// Whole-number arithmetic of balances (coins, diamonds): results past the int range stop at its
// ends instead of wrapping.
constexpr int Saturate(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}
constexpr int SaturatingAdd(int a, int b) { return Saturate(static_cast<std::int64_t>(a) + b); }
constexpr int SaturatingMultiply(int a, int b) { return Saturate(static_cast<std::int64_t>(a) * b); }
// A float truncated toward zero into the int range; NaN gives 0.
constexpr int SaturatingTruncate(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace game
