#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The number texts the screens show, in one culture: "," between groups of three digits and "."
// before decimals.
//
// - "N0" and "F0".."F2" round the exact value of their argument at the last digit shown, halves
//   away from zero (2.5 -> "3", -0.125 in F2 -> "-0.13"); "N0" groups the digits, "F" does not.
// - "P0" is the value times 100 in "N0", followed by "%" (0.5 -> "50%").
// - A value that is not finite shows as "NaN", "Infinity" or "-Infinity".
namespace DisplayFormat {

std::string N0(double value);
// Fixed decimals: `decimals` is 0, 1 or 2 (clamped into that range).
std::string F(double value, int decimals);
std::string P0(double value);
// N0 and F appended to `out`.
void AppendN0(std::string& out, double value);
void AppendF(std::string& out, double value, int decimals);
// By format name: "N0", "F0", "F1", "F2" or "P0"; any other name gives "F0".
std::string Format(std::string_view format, double value);

// Conversions to int for display: to the nearest integer with halves to the even neighbour; for
// coin grants: toward zero. NaN, an infinity or a value outside the int range converts to
// nothing, and the caller then leaves its display or grant alone.
inline std::optional<int> RoundHalfEven(double value);
std::optional<int> Truncate(double value);

namespace display_detail {
inline bool FitsInt(double value) {
  return std::isfinite(value) && value >= static_cast<double>(std::numeric_limits<int>::min()) &&
         value <= static_cast<double>(std::numeric_limits<int>::max());
}
}  // namespace display_detail

// Inline: the counters that change every frame take it straight into registers (an optional
// returned from a call goes through memory in two parts and is read back as one).
inline std::optional<int> RoundHalfEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);
  if (!display_detail::FitsInt(rounded)) return std::nullopt;
  return static_cast<int>(rounded);
}

}  // namespace DisplayFormat

}  // namespace game
