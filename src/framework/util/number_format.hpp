#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <string>
#include <type_traits>

namespace framework {

// Culture-invariant "general" number text as the framework writes it everywhere (JSON values,
// log and message texts): integers in decimal; single precision with up to 7 significant
// digits and double precision with up to 15, a point as decimal separator, no trailing zeros,
// and an exponent written as "E", a sign and at least two digits for very small or large
// magnitudes (0.00001f gives "1E-05"). Not-a-number and infinities give "NaN", "Infinity" and
// "-Infinity"; JSON writers treat those separately.

template <std::integral T>
void AppendNumber(std::string& out, T value) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "True" : "False";
  } else {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
  }
}

template <std::floating_point T>
void AppendNumber(std::string& out, T value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  constexpr int kPrecision = std::is_same_v<T, float> ? 7 : 15;
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kPrecision);
  for (char* p = buffer; p != result.ptr; ++p) {
    if (*p == 'e') *p = 'E';
  }
  out.append(buffer, result.ptr);
}

template <typename T>
  requires std::is_arithmetic_v<T>
std::string NumberToString(T value) {
  std::string out;
  AppendNumber(out, value);
  return out;
}

}  // namespace framework
