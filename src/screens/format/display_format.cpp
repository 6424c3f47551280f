#include "src/screens/format/display_format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game::DisplayFormat {

namespace {

std::optional<std::string> NonFinite(double value) {
  if (std::isnan(value)) return std::string("NaN");
  if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");
  return std::nullopt;
}

// The digits of `magnitude` with "," between groups of three when `grouped`.
std::string Digits(std::uint64_t magnitude, bool grouped) {
  const std::string digits = std::to_string(magnitude);
  if (!grouped) return digits;
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// `value` rounded at `decimals` digits, halves away from zero. A float argument times 10^d is
// exact in double (24 + 7 bits), so the rounding sees the float's exact value.
std::string Fixed(double value, int decimals, bool grouped) {
  if (auto special = NonFinite(value)) return *special;
  decimals = std::clamp(decimals, 0, 2);
  const double scale = decimals == 0 ? 1.0 : (decimals == 1 ? 10.0 : 100.0);
  const double scaled = std::round(std::fabs(value) * scale);
  if (scaled >= 1.8e19) return value < 0 ? "-Infinity" : "Infinity";  // beyond 64 bits
  const auto units = static_cast<std::uint64_t>(scaled);
  const auto whole = static_cast<std::uint64_t>(units / static_cast<std::uint64_t>(scale));
  std::string out = (value < 0 && units != 0) ? "-" : "";
  out += Digits(whole, grouped);
  if (decimals > 0) {
    std::string fraction = std::to_string(units % static_cast<std::uint64_t>(scale));
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    out += '.' + fraction;
  }
  return out;
}

bool FitsInt(double value) {
  return std::isfinite(value) && value >= static_cast<double>(std::numeric_limits<int>::min()) &&
         value <= static_cast<double>(std::numeric_limits<int>::max());
}

}  // namespace

std::string N0(double value) { return Fixed(value, 0, true); }

std::string F(double value, int decimals) { return Fixed(value, decimals, false); }

std::string P0(double value) {
  if (auto special = NonFinite(value)) return *special;
  return Fixed(value * 100.0, 0, true) + "%";
}

std::string Format(std::string_view format, double value) {
  if (format == "N0") return N0(value);
  if (format == "P0") return P0(value);
  if (format == "F1") return F(value, 1);
  if (format == "F2") return F(value, 2);
  return F(value, 0);
}

std::optional<int> RoundHalfEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);
  if (!FitsInt(rounded)) return std::nullopt;
  return static_cast<int>(rounded);
}

std::optional<int> Truncate(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double truncated = std::trunc(value);
  if (!FitsInt(truncated)) return std::nullopt;
  return static_cast<int>(truncated);
}

}  // namespace game::DisplayFormat
