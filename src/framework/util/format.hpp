#pragma once

#include <array>
#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/framework/util/enum_names.hpp"
#include "src/framework/util/number_format.hpp"

namespace framework {

// Text of one message argument, by fixed rules shared by every framework message: texts as
// they are, booleans "True"/"False", numbers in the invariant general format, named
// enumerations by name (flag sets as ", "-joined names), exceptions by their message, a null
// text pointer as empty text, and any type with a `ToString()` member through it.
inline void AppendFormatValue(std::string& out, std::string_view value) { out += value; }
inline void AppendFormatValue(std::string& out, const std::string& value) { out += value; }
inline void AppendFormatValue(std::string& out, const char* value) {
  if (value != nullptr) out += value;
}
inline void AppendFormatValue(std::string& out, char value) { out += value; }
inline void AppendFormatValue(std::string&, std::nullptr_t) {}
inline void AppendFormatValue(std::string& out, const std::exception& value) { out += value.what(); }

template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>)
void AppendFormatValue(std::string& out, T value) {
  AppendNumber(out, value);
}

template <NamedEnum E>
void AppendFormatValue(std::string& out, E value) {
  out += EnumToString(value);
}

template <typename T>
  requires(std::is_enum_v<T> && !NamedEnum<T>)
void AppendFormatValue(std::string& out, T value) {
  AppendNumber(out, ToUnderlying(value));
}

template <typename T>
  requires requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
  }
void AppendFormatValue(std::string& out, const T& value) {
  out += value.ToString();
}

namespace detail {
// Replaces "{n}" (with any ",alignment" or ":format" suffix ignored) by the n-th argument and
// "{{"/"}}" by single braces. A placeholder without an argument stays as written.
std::string FormatIndexed(std::string_view format, const std::string_view* args, std::size_t count);
}  // namespace detail

// Composite formatting with positional placeholders "{0}", "{1}", ...
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return detail::FormatIndexed(format, nullptr, 0);
  } else {
    std::array<std::string, sizeof...(Args)> texts;
    std::size_t i = 0;
    ((AppendFormatValue(texts[i++], args)), ...);
    std::array<std::string_view, sizeof...(Args)> views;
    for (std::size_t k = 0; k < texts.size(); ++k) views[k] = texts[k];
    return detail::FormatIndexed(format, views.data(), views.size());
  }
}

}  // namespace framework
