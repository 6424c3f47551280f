#include "src/screens/format/display_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game::DisplayFormat {

namespace {

// Appends the text of a value that is not finite ("NaN", "Infinity", "-Infinity"); false for a
// finite value.
bool AppendNonFinite(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return true;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  return false;
}

// `value` rounded at `decimals` digits, halves away from zero, appended to `out`, with "," between
// groups of three digits when `grouped`. A float argument times 10^d is exact in double (24 + 7
// bits), so the rounding sees the float's exact value. The digits are written into a buffer on
// the stack: a counter that changes every frame builds its text without temporaries.
void AppendFixed(std::string& out, double value, int decimals, bool grouped) {
  if (AppendNonFinite(out, value)) return;
  decimals = std::clamp(decimals, 0, 2);
  const double scale = decimals == 0 ? 1.0 : (decimals == 1 ? 10.0 : 100.0);
  const double scaled = std::round(std::fabs(value) * scale);
  if (scaled >= 1.8e19) {  // beyond 64 bits
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  const auto units = static_cast<std::uint64_t>(scaled);
  const auto whole = static_cast<std::uint64_t>(units / static_cast<std::uint64_t>(scale));
  char digits[24];
  const char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, whole).ptr;
  const auto count = static_cast<std::size_t>(digitsEnd - digits);
  // Sign, 20 digits with 6 group marks, the point and 2 decimals.
  char text[32];
  char* at = text;
  if (value < 0 && units != 0) *at++ = '-';
  for (std::size_t i = 0; i < count; ++i) {
    if (grouped && i > 0 && (count - i) % 3 == 0) *at++ = ',';
    *at++ = digits[i];
  }
  if (decimals > 0) {
    const auto fraction = static_cast<unsigned>(units % static_cast<std::uint64_t>(scale));
    *at++ = '.';
    if (decimals == 2) *at++ = static_cast<char>('0' + fraction / 10);
    *at++ = static_cast<char>('0' + fraction % 10);
  }
  out.append(text, static_cast<std::size_t>(at - text));
}

std::string Fixed(double value, int decimals, bool grouped) {
  std::string out;
  AppendFixed(out, value, decimals, grouped);
  return out;
}

}  // namespace

std::string N0(double value) { return Fixed(value, 0, true); }

std::string F(double value, int decimals) { return Fixed(value, decimals, false); }

std::string P0(double value) {
  std::string out;
  if (AppendNonFinite(out, value)) return out;
  AppendFixed(out, value * 100.0, 0, true);
  return out + "%";
}

void AppendN0(std::string& out, double value) { AppendFixed(out, value, 0, true); }

void AppendF(std::string& out, double value, int decimals) { AppendFixed(out, value, decimals, false); }

std::string Format(std::string_view format, double value) {
  if (format == "N0") return N0(value);
  if (format == "P0") return P0(value);
  if (format == "F1") return F(value, 1);
  if (format == "F2") return F(value, 2);
  return F(value, 0);
}

std::optional<int> Truncate(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double truncated = std::trunc(value);
  if (!display_detail::FitsInt(truncated)) return std::nullopt;
  return static_cast<int>(truncated);
}

}  // namespace game::DisplayFormat
