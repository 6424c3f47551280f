#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "src/framework/config/property_tree.hpp"
#include "src/framework/json/invalid_json_format_exception.hpp"
#include "src/framework/json/json_fields.hpp"
#include "src/framework/json/json_text.hpp"

namespace framework {

// The framework's JSON serializer. Objects are written field by field from their field lists
// (`DescribeFields`); JSON text is read into a `PropertyTree` and from there into objects.
//
// Writing never throws for a value: what cannot be written is logged and written as `null`,
// so the output is always valid JSON. Parsing throws `InvalidJsonFormatException`; reading a
// tree into an object throws `FormatException` or `TypeLoadException` for values that do not
// fit. Callers decide what to do with the error.
class Json {
 public:
  // Compact JSON of `object` (pretty-printed when asked: tabs, one member per line).
  template <typename T>
  static std::string SerializeToString(const T& object, bool prettyPrint = false) {
    std::string out;
    json_detail::WriteValue(out, object, JsonWriteContext{.memberName = {}, .asString = false, .topLevel = true, .depth = 0});
    return prettyPrint ? PrettyPrintJson(out) : out;
  }

  template <typename T>
  static std::unique_ptr<PropertyTree> SerializeToPropertyTree(const T& object) {
    return GetPropertyTreeFromJson(SerializeToString(object));
  }

  // Parses an object or array. Members become leaves or subtrees under their names; array
  // elements get the keys "0", "1", ...; strings are unescaped (including `\/` and `\u`
  // sequences, surrogate pairs combined); numbers keep their text. A repeated member name
  // keeps the last value.
  static std::unique_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text);
  // Parses into `tree` (which should be empty), for trees of derived types such as `Config`.
  static void ParseInto(std::string_view text, PropertyTree& tree);

  // `{` (or `[` for sequential layout), the leaves in insertion order, then the subtrees in
  // insertion order, `}` (or `]`); arrays are written in element order without keys.
  static std::string GetJsonFromPropertyTree(const PropertyTree& tree);
  // A tree nested deeper than `platform::kMaxJsonDepth` is written as `null` there (logged).
  static void AppendJsonFromPropertyTree(std::string& out, const PropertyTree& tree);
  static void AppendTree(std::string& out, const PropertyTree& tree, int depth);

  // Parses `text` and fills a new `T` from it.
  template <typename T>
  static T DeserializeFromString(std::string_view text) {
    std::unique_ptr<PropertyTree> tree = GetPropertyTreeFromJson(text);
    return DeserializeFromPropertyTree<T>(*tree);
  }

  // Fills a new `T` from `tree`. For a `std::shared_ptr<Base>` the tree's "core_InstanceType"
  // may choose a registered type derived from `Base`.
  template <typename T>
  static T DeserializeFromPropertyTree(const PropertyTree& tree) {
    T value{};
    json_detail::ReadValue(value, JsonNode{nullptr, &tree, {}});
    return value;
  }

  // Type-erased form: a new object of `type` (or of the registered type named by the tree's
  // "core_InstanceType", which must derive from `type`), filled from `tree`.
  static std::shared_ptr<void> DeserializeFromPropertyTree(const PropertyTree* tree, const TypeInfo* type);

  // The text between double quotes, escaped.
  static std::string Enquote(std::string_view text);
  static std::string Escape(std::string_view text);
};

}  // namespace framework
