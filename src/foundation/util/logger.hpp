#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.hpp"

namespace game {

// Joins values into one log line, ", " between them, and writes it at the chosen level. Every
// write reuses one text buffer. An argument that is none (a null pointer, an empty optional)
// adds nothing but its separators.
class Logger {
 public:
  enum class Type { Error = 0, Warning = 1, Log = 2 };

  // Writes at error level.
  template <typename First, typename... Rest>
    requires(!std::same_as<std::remove_cvref_t<First>, Type>)
  static void Write(const First& first, const Rest&... rest) {
    Write(Type::Error, first, rest...);
  }

  // A `type` outside the three builds the line and writes nothing.
  template <typename... Args>
  static void Write(Type type, const Args&... args) {
    Line line;
    bool firstArgument = true;
    (AppendArgument(line.text, firstArgument, args), ...);
    Emit(type, line.text);
  }

 private:
  static constexpr std::string_view Separator = ", ";

  // The shared buffer while no other write uses it (a value's text may itself be logged).
  class Line {
   public:
    Line();
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    std::string& text;

   private:
    std::string local_;
    bool shared_;
  };

  template <typename T>
  static void AppendArgument(std::string& text, bool& firstArgument, const T& value) {
    if (!firstArgument) text += Separator;
    firstArgument = false;
    Append(text, value);
  }

  static void Append(std::string& text, std::string_view value) { text += value; }
  static void Append(std::string& text, const std::string& value) { text += value; }
  static void Append(std::string& text, const char* value) {
    if (value) text += value;
  }
  static void Append(std::string&, std::nullptr_t) {}
  static void Append(std::string& text, char value) { text += value; }
  static void Append(std::string& text, bool value) { text += value ? "True" : "False"; }
  template <typename T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
  static void Append(std::string& text, T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.append(buffer, result.ptr);
  }
  template <typename T>
    requires std::is_base_of_v<engine::Object, T>
  static void Append(std::string& text, const T* object) {
    if (object) text += object->Name();
  }
  template <typename T>
  static void Append(std::string& text, const std::optional<T>& value) {
    if (value) Append(text, *value);
  }

  static void Emit(Type type, const std::string& text);

  static std::string builder_;
  static bool building_;
};

}  // namespace game
