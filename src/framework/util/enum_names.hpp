#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace framework {

// One named member of an enumeration.
template <typename E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// An enumeration takes part in name conversion (log texts, JSON "as string", parsing by name)
// when a function `EnumEntries(E)` is found next to it by argument-dependent lookup, returning
// an array of `EnumEntry<E>` in declaration order. A flags enumeration also declares
// `constexpr bool IsFlagsEnum(E) { return true; }`; its combined values are written as the
// names of its single members joined by ", ", the way the platform writes flag sets.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumEntries(e); };

template <typename E>
constexpr bool IsFlags() {
  if constexpr (requires(E e) { IsFlagsEnum(e); }) {
    return IsFlagsEnum(E{});
  } else {
    return false;
  }
}

template <typename E>
constexpr auto ToUnderlying(E value) {
  return static_cast<std::underlying_type_t<E>>(value);
}

// The member name of `value`, or the flag names joined by ", " for a flags enumeration, or the
// number when the value has no name.
template <NamedEnum E>
std::string EnumToString(E value) {
  constexpr auto entries = EnumEntries(E{});
  for (const auto& entry : entries)
    if (entry.value == value) return std::string(entry.name);
  if constexpr (IsFlags<E>()) {
    using U = std::make_unsigned_t<std::underlying_type_t<E>>;
    U bits = static_cast<U>(value);
    U named = 0;
    std::string text;
    for (const auto& entry : entries) {
      const U flag = static_cast<U>(entry.value);
      // Single-bit members only; composite members such as All are matched exactly above.
      if (flag == 0 || (flag & (flag - 1)) != 0) continue;
      if ((bits & flag) == flag) {
        if (!text.empty()) text += ", ";
        text += entry.name;
        named |= flag;
      }
    }
    if (named == bits && !text.empty()) return text;
  }
  return std::to_string(static_cast<long long>(ToUnderlying(value)));
}

namespace detail {
inline std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
}  // namespace detail

// Parses a member name (exact case first, then any case), a number, or for a flags
// enumeration a ", "-separated list of either; nullopt when the text is none of these.
template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view text) {
  using U = std::underlying_type_t<E>;
  constexpr auto entries = EnumEntries(E{});
  auto single = [&](std::string_view part) -> std::optional<E> {
    part = detail::TrimSpaces(part);
    if (part.empty()) return std::nullopt;
    for (const auto& entry : entries)
      if (entry.name == part) return entry.value;
    for (const auto& entry : entries)
      if (detail::EqualsIgnoreCase(entry.name, part)) return entry.value;
    // A number: accepted in the full range of a 64-bit integer and narrowed, so that a flags
    // mask written as -1 or 2147483647 keeps every bit.
    bool negative = false;
    std::size_t i = 0;
    if (part[0] == '-' || part[0] == '+') {
      negative = part[0] == '-';
      i = 1;
    }
    if (i == part.size()) return std::nullopt;
    unsigned long long magnitude = 0;
    for (; i < part.size(); ++i) {
      if (part[i] < '0' || part[i] > '9') return std::nullopt;
      const unsigned long long digit = static_cast<unsigned long long>(part[i] - '0');
      if (magnitude > (~0ull - digit) / 10) return std::nullopt;
      magnitude = magnitude * 10 + digit;
    }
    const unsigned long long bits = negative ? (~magnitude + 1) : magnitude;
    return static_cast<E>(static_cast<U>(bits));
  };
  if constexpr (IsFlags<E>()) {
    using UU = std::make_unsigned_t<U>;
    UU bits = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t comma = text.find(',', start);
      const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
      auto part = single(text.substr(start, end - start));
      if (!part) return std::nullopt;
      bits |= static_cast<UU>(*part);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    return static_cast<E>(static_cast<U>(bits));
  } else {
    return single(text);
  }
}

// Bitwise operators for flags enumerations.
template <NamedEnum E>
  requires(IsFlags<E>())
constexpr E operator|(E a, E b) {
  return static_cast<E>(ToUnderlying(a) | ToUnderlying(b));
}
template <NamedEnum E>
  requires(IsFlags<E>())
constexpr E operator&(E a, E b) {
  return static_cast<E>(ToUnderlying(a) & ToUnderlying(b));
}
template <NamedEnum E>
  requires(IsFlags<E>())
constexpr E operator~(E a) {
  return static_cast<E>(~ToUnderlying(a));
}
template <NamedEnum E>
  requires(IsFlags<E>())
constexpr E& operator|=(E& a, E b) {
  return a = a | b;
}
template <NamedEnum E>
  requires(IsFlags<E>())
constexpr bool HasAnyFlag(E value, E flags) {
  return (ToUnderlying(value) & ToUnderlying(flags)) != 0;
}

}  // namespace framework
