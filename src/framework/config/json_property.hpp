#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "src/framework/config/smart_property.hpp"
#include "src/framework/util/enum_names.hpp"

namespace framework {

// The JSON kind of a property-tree leaf or subtree.
enum class JsonObjectType { String, Object, Number, Boolean, Array, Null };

constexpr auto EnumEntries(JsonObjectType) {
  using T = JsonObjectType;
  return std::array{EnumEntry<T>{T::String, "String"}, EnumEntry<T>{T::Object, "Object"},
                    EnumEntry<T>{T::Number, "Number"}, EnumEntry<T>{T::Boolean, "Boolean"},
                    EnumEntry<T>{T::Array, "Array"},   EnumEntry<T>{T::Null, "Null"}};
}

// A leaf of the configuration tree: its value is always text, with the JSON kind it was read
// as and whether it is written back in quotes. A leaf made by code is a quoted `String`, so
// any text it holds is written as valid JSON; only the parser and the serializer make raw
// `Number`, `Boolean` and `Null` leaves, and only from texts that are valid JSON literals.
class JsonProperty : public SmartProperty<std::string> {
 public:
  JsonProperty() = default;
  explicit JsonProperty(std::string value, JsonObjectType type = JsonObjectType::String)
      : SmartProperty<std::string>(std::move(value)), objectType_(type), enquoteValue_(type == JsonObjectType::String) {}

  [[nodiscard]] JsonObjectType ObjectType() const { return objectType_; }
  [[nodiscard]] bool EnquoteValue() const { return enquoteValue_; }
  // The literal `null` (not the text "null").
  [[nodiscard]] bool IsNull() const { return objectType_ == JsonObjectType::Null; }

  // Sets the kind; `EnquoteValue` follows it (only text is quoted).
  void SetObjectType(JsonObjectType type) {
    objectType_ = type;
    enquoteValue_ = type == JsonObjectType::String;
  }

 private:
  JsonObjectType objectType_ = JsonObjectType::String;
  bool enquoteValue_ = true;
};

}  // namespace framework
