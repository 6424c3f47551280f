#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

// A value of an analytics parameter.
using EventParameterValue = std::variant<std::monostate, std::string, bool, int, long long, float, double>;
// Analytics parameters: names and values, in the order they were added.
using EventParameters = std::vector<std::pair<std::string, EventParameterValue>>;

// The SDK's log: every message at information level on the engine log.
struct Utils {
  static void Log(std::string_view message);
};

// Parses a whole text as a decimal number (invariant culture: '.' as the point); unset
// otherwise.
[[nodiscard]] std::optional<double> ParseDecimal(std::string_view text);
// Parses a whole text as a 32-bit integer; unset otherwise.
[[nodiscard]] std::optional<int> ParseInteger(std::string_view text);
[[nodiscard]] std::string ToUpper(std::string_view text);
[[nodiscard]] std::string ToLower(std::string_view text);

}  // namespace sdk
