/*
 * Converts text to numbers and changes its case for the SDK, and forwards log messages to the
 * engine. Both number parsers share one template that accepts a text only when the whole of it is
 * a number. They report failure as an unset optional.
 */
#include "src/monetization/sdk/sdk_utils.hpp"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"

namespace sdk {

void Utils::Log(std::string_view message) { engine::Debug::Log(std::string(message)); }

namespace {

// The whole text, surrounding spaces and a leading '+' aside, as a number of type T.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // `from_chars` rejects a leading plus sign, so it is skipped here: " +5 " gives 5.
  if (begin < end && text[begin] == '+') ++begin;
  if (begin == end) return std::nullopt;
  T value{};
  const auto [ptr, error] = std::from_chars(text.data() + begin, text.data() + end, value);
  // "12abc" stops before the end and 3000000000 overflows an int; both give unset.
  if (error != std::errc() || ptr != text.data() + end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  const std::optional<double> value = ParseWhole<double>(text);
  // `from_chars` also reads "inf" and "nan", which callers must not receive.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<int> ParseInteger(std::string_view text) { return ParseWhole<int>(text); }

std::string ToUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace sdk
