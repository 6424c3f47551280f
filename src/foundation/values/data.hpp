#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/facades.hpp"

namespace game {

// Typed save and load of one value under one key of the settings store. Floats and 32-bit
// integers use the store's native entries; every other type is kept as text, booleans as
// "True" / "False".
class Data {
 public:
  template <typename T>
  static void Save(std::string_view key, const T& value);

  // The stored value, or `defaultValue` when the key holds none. An entry of another kind than
  // T's (something outside the game wrote it) is read by its exact conversion where one exists:
  // the text "7" and the real 7.0 as the integer 7, the integer 1 as true. One without (7.5 for an
  // integer) is reported as a warning naming the key and its kind, and gives `defaultValue`. Text
  // that does not convert back to a text-stored T is reported as an error and gives
  // `defaultValue`. The entry is kept either way.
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
  enum class StoredKind { None, Int, Float, Text };
  // The kind of the key's entry, told by the reads alone.
  static StoredKind KindOf(std::string_view key);
  static void ReportUnreadable(std::string_view key, std::string_view text);
  static void ReportOtherKind(std::string_view key, StoredKind kind, std::string_view value, std::string_view defaultText);

  // The exact conversion of a stored integer or real to T, where one exists.
  template <typename T, typename Stored>
  static bool FromNumber(Stored stored, T& out);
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
  constexpr bool kStoredAsText = !std::is_same_v<T, float> && !std::is_same_v<T, int>;
  T value{};
  switch (KindOf(key)) {
    case StoredKind::None: return defaultValue;
    case StoredKind::Int: {
      const int stored = engine::Settings::GetInt(key);
      if (FromNumber(stored, value)) return value;
      ReportOtherKind(key, StoredKind::Int, ToText(stored), ToText(defaultValue));
      return defaultValue;
    }
    case StoredKind::Float: {
      const float stored = engine::Settings::GetFloat(key);
      if (FromNumber(stored, value)) return value;
      ReportOtherKind(key, StoredKind::Float, ToText(stored), ToText(defaultValue));
      return defaultValue;
    }
    case StoredKind::Text: {
      const std::string text = engine::Settings::GetString(key);
      if (FromText(text, value)) return value;
      if constexpr (kStoredAsText) {
        ReportUnreadable(key, text);
      } else {
        ReportOtherKind(key, StoredKind::Text, "\"" + text + "\"", ToText(defaultValue));
      }
      return defaultValue;
    }
  }
  return defaultValue;
}

template <typename T, typename Stored>
bool Data::FromNumber(Stored stored, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (stored != Stored{0} && stored != Stored{1}) return false;
    out = stored == Stored{1};
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = ToText(stored);
    return true;
  } else if constexpr (std::is_arithmetic_v<T>) {
    // Exact only: whole and in range for an integer (both bounds of a 32-bit or wider integer
    // are exact as long double), the same value for a real.
    const long double value = stored;
    if constexpr (std::is_integral_v<T>) {
      if (!std::isfinite(value) || std::trunc(value) != value) return false;
      if (value < static_cast<long double>(std::numeric_limits<T>::min()) ||
          value > static_cast<long double>(std::numeric_limits<T>::max()))
        return false;
    }
    const T converted = static_cast<T>(stored);
    if (std::isfinite(value) && static_cast<long double>(converted) != value) return false;
    out = converted;
    return true;
  } else {
    return false;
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
