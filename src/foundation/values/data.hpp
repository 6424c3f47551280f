#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/facades.hpp"

namespace game {

// Typed save and load of one value under one key of the settings store. Floats and 32-bit
// integers use the store's native entries; every other type is kept as text, booleans as
// "True" / "False".
class Data {
 public:
  template <typename T>
  static void Save(std::string_view key, const T& value);

  // The stored value, or `defaultValue` when the key holds no entry of the kind T selects. Text
  // that does not convert back to T is reported and gives `defaultValue`; the entry is kept.
  template <typename T>
  static T Load(std::string_view key, const T& defaultValue);

  // The text forms used for non-native types.
  static std::string ToText(bool value) { return value ? "True" : "False"; }
  static std::string ToText(const std::string& value) { return value; }
  template <typename T>
    requires std::is_arithmetic_v<T>
  static std::string ToText(T value);

  // "True" / "False" in any letter case, surrounding white space allowed.
  static bool FromText(std::string_view text, bool& out);
  static bool FromText(std::string_view text, std::string& out);
  template <typename T>
    requires std::is_arithmetic_v<T>
  static bool FromText(std::string_view text, T& out);

 private:
  static void ReportUnreadable(std::string_view key, std::string_view text);
};

template <typename T>
void Data::Save(std::string_view key, const T& value) {
  if constexpr (std::is_same_v<T, float>) {
    engine::Settings::SetFloat(key, value);
  } else if constexpr (std::is_same_v<T, int>) {
    engine::Settings::SetInt(key, value);
  } else {
    engine::Settings::SetString(key, ToText(value));
  }
}

template <typename T>
T Data::Load(std::string_view key, const T& defaultValue) {
  if constexpr (std::is_same_v<T, float>) {
    return engine::Settings::GetFloat(key, defaultValue);
  } else if constexpr (std::is_same_v<T, int>) {
    return engine::Settings::GetInt(key, defaultValue);
  } else {
    const std::string text = engine::Settings::GetString(key, ToText(defaultValue));
    T value{};
    if (FromText(text, value)) return value;
    ReportUnreadable(key, text);
    return defaultValue;
  }
}

template <typename T>
  requires std::is_arithmetic_v<T>
std::string Data::ToText(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

template <typename T>
  requires std::is_arithmetic_v<T>
bool Data::FromText(std::string_view text, T& out) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace game
