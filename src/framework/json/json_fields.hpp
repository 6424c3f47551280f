#pragma once

#include <string_view>
#include <type_traits>
#include <typeindex>

#include "src/framework/json/json_descriptor.hpp"
#include "src/framework/json/json_text.hpp"
#include "src/framework/json/json_value_reader.hpp"
#include "src/framework/json/json_value_writer.hpp"

namespace framework {

namespace json_detail {

template <typename T>
void WriteErased(std::string& out, const void* value, const JsonWriteContext& context) {
  WriteValue(out, *static_cast<const T*>(value), context);
}
template <typename T>
void ReadErased(void* value, const JsonNode& node) {
  ReadValue(*static_cast<T*>(value), node);
}

template <typename T>
const JsonCodec& CodecOf() {
  static constexpr JsonCodec codec{&WriteErased<T>, &ReadErased<T>};
  return codec;
}

template <typename M>
struct MemberTraits;
template <typename C, typename F>
struct MemberTraits<F C::*> {
  using Class = C;
  using Field = F;
};

}  // namespace json_detail

// Options of one listed field, chained after `FieldList::Add`.
class FieldOptions {
 public:
  explicit FieldOptions(FieldInfo& field) : field_(field) {}
  // `SerializeToJsonAsAttribute`: written and read under `alias`.
  FieldOptions& Alias(std::string_view alias) {
    field_.alias = alias;
    field_.quotedKey.clear();
    AppendQuoted(field_.quotedKey, alias);
    field_.quotedKey += ':';
    return *this;
  }
  // `SerializeToJsonAsStringAttribute`: a number, boolean or enumeration written in quotes.
  FieldOptions& AsString() {
    field_.asString = true;
    return *this;
  }

 private:
  FieldInfo& field_;
};

// Collects the serialized fields of `T` in `T::DescribeFields`. List fields in declaration
// order; private fields may be listed (the class's own function has access to them), and a
// field that is not listed is never serialized.
template <typename T>
class FieldList {
 public:
  explicit FieldList(ClassDescriptor& descriptor) : descriptor_(descriptor) {}

  // Lists the field `Member` (a pointer to a data member of `T` or a base) as `name`.
  template <auto Member>
  FieldOptions Add(std::string_view name) {
    using Traits = json_detail::MemberTraits<decltype(Member)>;
    using Field = typename Traits::Field;
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "the field must belong to T");
    FieldInfo& field = descriptor_.fields_.emplace_back();
    field.name = name;
    AppendQuoted(field.quotedKey, name);
    field.quotedKey += ':';
    field.codec = &json_detail::CodecOf<Field>();
    field.locate = [](void* object) -> void* { return &(static_cast<T*>(object)->*Member); };
    return FieldOptions(field);
  }

  // Declares the base class whose fields follow `T`'s own.
  template <Describable B>
  void Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
    descriptor_.base_ = &DescriptorOf<B>();
    descriptor_.toBase_ = [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); };
  }

  // `EncodeInstanceTypeToJsonAttribute`: the registered type name is written as
  // "core_InstanceType" wherever an object of this class is written inside another value.
  void EncodeInstanceTypeToJson() { descriptor_.encodeInstanceType_ = true; }

  // Completes the descriptor once every field is listed.
  void Finish(std::type_index type) {
    descriptor_.typeName_ = CppTypeName(type);
    descriptor_.BuildLookup();
  }

 private:
  ClassDescriptor& descriptor_;
};

template <Describable T>
const ClassDescriptor& DescriptorOf() {
  static const ClassDescriptor descriptor = [] {
    ClassDescriptor built;
    FieldList<T> list(built);
    T::DescribeFields(list);
    list.Finish(typeid(T));
    return built;
  }();
  return descriptor;
}

}  // namespace framework
