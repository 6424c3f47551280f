/*
 * Reads the bridge's variant values leniently: a value of an unsuitable type gives an empty or
 * zero result instead of throwing. Native classes typically fetch an argument with ArgAt and pass
 * it to one of the converters.
 */
#include "platform/native/native_value.hpp"

#include <type_traits>

namespace platform {

std::string TextOf(const NativeValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return held;
        } else if constexpr (std::is_same_v<T, bool>) {
          // Tested before the arithmetic branch, because bool is arithmetic too and would
          // otherwise read "1" or "0".
          return held ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
          return std::to_string(held);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<NativeObject>>) {
          return held ? held->ClassName() : std::string();
        } else {
          return {};
        }
      },
      value);
}

bool FlagOf(const NativeValue& value) {
  if (const bool* flag = std::get_if<bool>(&value)) return *flag;
  if (const int* number = std::get_if<int>(&value)) return *number != 0;
  // Only these two spellings count as true; "TRUE" and "1" give false.
  if (const std::string* text = std::get_if<std::string>(&value)) return *text == "true" || *text == "True";
  return false;
}

std::shared_ptr<NativeObject> ObjectOf(const NativeValue& value) {
  if (const auto* object = std::get_if<std::shared_ptr<NativeObject>>(&value)) return *object;
  return nullptr;
}

// Floating-point values are not converted: a double 2.5 gives 0 here, while NumberOf gives 2.5.
long long IntegerOf(const NativeValue& value) {
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const long long* wide = std::get_if<long long>(&value)) return *wide;
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
  return 0;
}

double NumberOf(const NativeValue& value) {
  if (const float* single = std::get_if<float>(&value)) return *single;
  if (const double* wide = std::get_if<double>(&value)) return *wide;
  return static_cast<double>(IntegerOf(value));
}

const NativeValue& ArgAt(const NativeArgs& args, std::size_t index) {
  // Static, so the returned reference stays valid after the call when the index is out of range.
  static const NativeValue kNothing;
  return index < args.size() ? args[index] : kNothing;
}

}  // namespace platform
