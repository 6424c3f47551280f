/*
 * Appends a C++ value to a string as compact JSON, with the form chosen at compile time from its
 * type. `WriteValue` is the entry point and calls itself for optionals, sequences and maps;
 * described objects, held by pointer or by value, go through `WriteObjectPointer`, which looks at
 * the runtime type. The context passed down carries the quoting mode, the nesting depth and the
 * member name for messages. Where `RefuseTooDeep` returns true, the caller appends nothing more.
 */
#pragma once

#include <cmath>
#include <string>
#include <type_traits>
#include <typeindex>

#include "src/framework/json/custom_json_serialization.hpp"
#include "src/framework/json/json_detail.hpp"
#include "src/framework/json/json_text.hpp"
#include "src/framework/util/enum_names.hpp"
#include "src/framework/util/number_format.hpp"

// Writing one value of any supported C++ type as compact JSON.
namespace framework::json_detail {

template <typename T>
void WriteNumberValue(std::string& out, T value, const JsonWriteContext& context) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) {
      // JSON has no literal for these: `null`, or the platform's text when quoted.
      if (context.asString) {
        out += '"';
        AppendNumber(out, value);
        out += '"';
      } else {
        out += "null";
      }
      return;
    }
  }
  // With `asString` the number 7 is written as `"7"`, otherwise as `7`.
  if (context.asString) out += '"';
  AppendNumber(out, value);
  if (context.asString) out += '"';
}

// Writes `object` of static type `U` through its runtime type: a registered derived type is
// written with its own fields (and its type name when the declared type is abstract or an
// interface, or its class asks for it); otherwise `U`'s own fields.
template <typename U>
void WriteObjectPointer(std::string& out, const U* object, const JsonWriteContext& context) {
  if (object == nullptr) {
    out += "null";
    return;
  }
  if (RefuseTooDeep(out, context.memberName, context.depth)) return;
  // `typeid(*object)` gives the runtime type only for polymorphic classes; for others the static
  // type is all there is to go by.
  if constexpr (std::is_polymorphic_v<U>) {
    const std::type_index dynamicType = typeid(*object);
    if (dynamicType != std::type_index(typeid(U))) {
      const TypeInfo* info = TypeRegistry::Instance().Find(dynamicType);
      // A runtime type that is unregistered or has no field description cannot be written with its
      // own fields and falls through to the cases below.
      if (info != nullptr && info->Fields() != nullptr) {
        const TypeInfo* declared = TypeRegistry::Instance().Find(typeid(U));
        // `std::is_abstract_v` sees only C++ abstractness; the registry adds types that are
        // registered as interfaces.
        const bool declaredIsOpen = std::is_abstract_v<U> || (declared != nullptr && declared->IsInterface());
        // A top-level value never gets a type name. For a field declared as a concrete base that
        // holds a derived object, the name appears only if the derived class's descriptor asks for
        // it.
        const bool encode = !context.topLevel && (declaredIsOpen || info->Fields()->EncodeInstanceTypeToJson());
        // `dynamic_cast` to `const void*` yields the start of the complete object, which the
        // derived type's field access needs; `object` itself may point at a base part with another
        // offset.
        info->Fields()->Write(out, dynamic_cast<const void*>(object), encode ? std::string_view(info->FullName()) : "",
                              context.depth);
        return;
      }
      // If `U` is concrete and described, an unregistered derived object is written further down
      // as a plain `U`, without its extra fields. Otherwise there is nothing to write it with, and
      // `null` keeps the output valid.
      if constexpr (std::is_abstract_v<U> || !Describable<U>) {
        LogUnwritable(context.memberName, CppTypeName(dynamicType));
        out += "null";
        return;
      }
    }
  }
  // Tested before `Describable`, so a class that offers both is written by its own method.
  if constexpr (std::is_base_of_v<ICustomJsonSerialization, U>) {
    JsonSerializationArgs args(out, context.memberName, context.depth);
    object->SerializeToJson(args);
  } else if constexpr (Describable<U>) {
    const ClassDescriptor& descriptor = DescriptorOf<U>();
    std::string typeName;
    if (!context.topLevel && descriptor.EncodeInstanceTypeToJson()) typeName = CppTypeName(typeid(U));
    descriptor.Write(out, object, typeName, context.depth);
  } else {
    LogUnwritable(context.memberName, CppTypeName(typeid(U)));
    out += "null";
  }
}

template <typename T>
void WriteValue(std::string& out, const T& value, const JsonWriteContext& context) {
  using V = std::remove_cvref_t<T>;
  // The order of the tests matters: `bool` and `char` are arithmetic types too, and would be
  // written as numbers if the arithmetic case came first.
  if constexpr (std::is_same_v<V, bool>) {
    if (context.asString) out += '"';
    out += value ? "true" : "false";
    if (context.asString) out += '"';
  } else if constexpr (std::is_same_v<V, char>) {
    // Always quoted: a bare character would not be valid JSON.
    AppendQuoted(out, std::string_view(&value, 1));
  } else if constexpr (std::is_arithmetic_v<V>) {
    WriteNumberValue(out, value, context);
  } else if constexpr (std::is_enum_v<V>) {
    // Names are used only in string mode; otherwise even a named enumeration is written as its
    // number.
    if (context.asString) {
      if constexpr (NamedEnum<V>) {
        AppendQuoted(out, EnumToString(value));
      } else {
        out += '"';
        AppendNumber(out, ToUnderlying(value));
        out += '"';
      }
    } else {
      AppendNumber(out, ToUnderlying(value));
    }
  } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
    AppendQuoted(out, value);
  } else if constexpr (std::is_same_v<V, SysSeconds>) {
    out += '"';
    AppendDate(out, value);
    out += '"';
  } else if constexpr (IsOptional<V>::value) {
    if (value.has_value()) {
      // The context is passed on unchanged, because an optional adds no nesting level of its own.
      WriteValue(out, *value, context);
    } else {
      out += "null";
    }
  } else if constexpr (IsSharedPtr<V>::value || IsUniquePtr<V>::value) {
    using U = typename V::element_type;
    if constexpr (std::is_same_v<U, PropertyTree>) {
      if (value) {
        WritePropertyTree(out, *value, context.depth);
      } else {
        out += "null";
      }
    } else {
      WriteObjectPointer<U>(out, value.get(), context);
    }
  } else if constexpr (IsVectorLike<V>::value || IsStdArray<V>::value) {
    if (RefuseTooDeep(out, context.memberName, context.depth)) return;
    out += '[';
    bool first = true;
    // Elements inherit the quoting mode, so 1 and 2 in string mode give `["1","2"]`. They have no
    // member name, lie one level deeper and are no longer top level, so objects among them may
    // carry type names.
    JsonWriteContext element{.memberName = {}, .asString = context.asString, .topLevel = false, .depth = context.depth + 1};
    for (const auto& item : value) {
      if (!first) out += ',';
      first = false;
      if constexpr (std::is_same_v<V, std::vector<bool>>) {
        WriteValue(out, static_cast<bool>(item), element);  // element proxies
      } else {
        WriteValue(out, item, element);
      }
    }
    out += ']';
  } else if constexpr (IsMap<V>::value) {
    using K = typename V::key_type;
    if (RefuseTooDeep(out, context.memberName, context.depth)) return;
    out += '{';
    bool first = true;
    JsonWriteContext element{.memberName = {}, .asString = context.asString, .topLevel = false, .depth = context.depth + 1};
    std::string keyText;
    for (const auto& [key, item] : value) {
      if (!first) out += ',';
      first = false;
      // The buffer is shared by all entries and `AppendNumber` appends; without the reset, the
      // keys 1 and 2 would come out as "1" and "12".
      keyText.clear();
      if constexpr (std::is_same_v<K, std::string>) {
        keyText = key;
      } else if constexpr (NamedEnum<K>) {
        keyText = EnumToString(key);
      } else if constexpr (std::is_enum_v<K>) {
        AppendNumber(keyText, ToUnderlying(key));
      } else if constexpr (std::is_arithmetic_v<K>) {
        AppendNumber(keyText, key);
      } else {
        static_assert(sizeof(K) == 0, "dictionary keys must be text, enumerations or numbers");
      }
      // JSON keys are always strings, so number keys are quoted regardless of `asString`: key 1
      // with value true gives `{"1":true}`.
      AppendQuoted(out, keyText);
      out += ':';
      // Set before the item is written, so that messages about the item carry its key.
      element.memberName = keyText;
      WriteValue(out, item, element);
    }
    out += '}';
  } else if constexpr (std::is_base_of_v<ICustomJsonSerialization, V>) {
    // Values of such classes are written directly, with no registry lookup; this path therefore
    // does its own depth check.
    if (RefuseTooDeep(out, context.memberName, context.depth)) return;
    JsonSerializationArgs args(out, context.memberName, context.depth);
    value.SerializeToJson(args);
  } else if constexpr (Describable<V>) {
    // Sharing the pointer path gives embedded objects the same depth check and type-name rules.
    WriteObjectPointer<V>(out, &value, context);
  } else {
    static_assert(sizeof(V) == 0, "type cannot be written as JSON: give it DescribeFields");
  }
}

}  // namespace framework::json_detail
