/*
 * Converts one node of a JSON tree into a C++ value, with the conversion chosen at compile time
 * from the destination type. `ReadValue` is the entry point: it deals with null, calls itself for
 * optionals, sequences and maps, and hands numbers, embedded objects and pointers to the other
 * templates. A node is expected to hold either a leaf or a subtree, and the wrong kind is reported
 * by a throwing helper. Containers are filled in place, so an error in a later element leaves the
 * earlier ones already stored.
 */
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "src/framework/diagnostics/framework_exception.hpp"
#include "src/framework/json/json_detail.hpp"
#include "src/framework/util/enum_names.hpp"
#include "src/framework/util/format.hpp"

// Reading one value of any supported C++ type from a property-tree leaf or subtree.
namespace framework::json_detail {

// The result does not own its text, so it may be used only while the leaf's text exists.
inline std::string_view LeafText(const JsonNode& node) {
  if (node.leaf == nullptr) ThrowNotAValue(node);
  return node.leaf->Value();
}

template <typename V>
void ReadNumber(V& value, const JsonNode& node) {
  // Integers are parsed in the widest type of their signedness with the limits of `V` passed
  // along, so the narrowing cast keeps the value. For a signed 8-bit target the limits are -128
  // and 127. `float` has its own parser because going through `double` could round twice.
  const std::string_view text = LeafText(node);
  if constexpr (std::is_same_v<V, float>) {
    if (!ParseFloat(text, value)) ThrowValueError(node, "single-precision number");
  } else if constexpr (std::is_floating_point_v<V>) {
    double parsed = 0;
    if (!ParseDouble(text, parsed)) ThrowValueError(node, "number");
    value = static_cast<V>(parsed);
  } else if constexpr (std::is_signed_v<V>) {
    long long parsed = 0;
    if (!ParseSigned(text, std::numeric_limits<V>::min(), std::numeric_limits<V>::max(), parsed))
      ThrowValueError(node, "integer");
    value = static_cast<V>(parsed);
  } else {
    unsigned long long parsed = 0;
    if (!ParseUnsigned(text, std::numeric_limits<V>::max(), parsed)) ThrowValueError(node, "unsigned integer");
    value = static_cast<V>(parsed);
  }
}

template <typename U>
void ReadObjectInto(U& object, const JsonNode& node) {
  if (node.tree == nullptr) ThrowNotAnObject(node);
  if (const JsonProperty* typeLeaf = InstanceTypeLeaf(*node.tree)) {
    // A value of a fixed type is read as that type; its type member may only name the type
    // itself or a registered type derived from it (the fields they share are read).
    if (typeLeaf->Value() != CppTypeName(typeid(U))) ResolveInstanceType(typeLeaf->Value(), typeid(U));
  }
  // The storage is exactly a `U`, so the descriptor of `U` is used even when the type member names
  // a derived type. The result of `ResolveInstanceType` is dropped; that call serves only as a
  // check.
  DescriptorOf<U>().Read(&object, *node.tree);
}

// Reads an object for a pointer declared as `U`: the type named by "core_InstanceType" when
// present (a registered type derived from `U`), else `U` itself.
template <typename U, typename Holder>
void ReadObjectPointer(Holder& holder, const JsonNode& node) {
  // Null empties the holder and other leaves are errors. Past this block `node.tree` is
  // dereferenced without a test, so a node without a leaf must have a tree.
  if (node.leaf != nullptr) {
    if (node.leaf->IsNull()) {
      holder.reset();
      return;
    }
    ThrowNotAnObject(node);
  }
  if (const JsonProperty* typeLeaf = InstanceTypeLeaf(*node.tree)) {
    const TypeInfo& info = ResolveInstanceType(typeLeaf->Value(), typeid(U));
    void* raw = info.CreateRaw();
    // Owns the raw object until a smart pointer takes over, so an exception from `Read` does not
    // leak it. The destructor also runs on success, with `raw` already null, so `DestroyRaw` has
    // to accept null.
    struct Guard {
      const TypeInfo& info;
      void* raw;
      ~Guard() { info.DestroyRaw(raw); }
    } guard{info, raw};
    info.Fields()->Read(raw, *node.tree);
    // `raw` is the address of the complete object, while its `U` part may lie at another offset; a
    // plain cast from `void*` would miss that.
    U* typed = static_cast<U*>(info.Upcast(raw, typeid(U)));
    if constexpr (IsSharedPtr<Holder>::value) {
      // The deleter destroys the object by its runtime type. The aliasing constructor below shares
      // this ownership while pointing at the `U` part. The deleter keeps the address of `info`,
      // which must outlive the last owner.
      std::shared_ptr<void> owner(raw, [type = &info](void* object) { type->DestroyRaw(object); });
      guard.raw = nullptr;
      holder = std::shared_ptr<U>(owner, typed);
    } else {
      // Only `typed` is passed on here, so the runtime type is forgotten and destruction goes
      // through `U`.
      static_assert(std::has_virtual_destructor_v<U> || !std::is_polymorphic_v<U>,
                    "a polymorphic unique_ptr field needs a virtual destructor");
      guard.raw = nullptr;
      holder.reset(typed);
    }
    return;
  }
  if constexpr (!std::is_abstract_v<U> && std::is_default_constructible_v<U> && Describable<U>) {
    // The object is filled before it is assigned, so a failed read leaves the old contents of
    // `holder` in place.
    auto object = std::make_unique<U>();
    DescriptorOf<U>().Read(object.get(), *node.tree);
    holder = std::move(object);
  } else {
    throw TypeLoadException(Format("Constructor on type '{0}' not found.", CppTypeName(typeid(U))));
  }
}

template <typename T>
void ReadValue(T& value, const JsonNode& node) {
  using V = T;
  const bool isNull = node.leaf != nullptr && node.leaf->IsNull();
  if constexpr (std::is_same_v<V, bool>) {
    if (isNull) {
      value = false;
    } else if (!ParseBool(LeafText(node), value)) {
      ThrowValueError(node, "boolean");
    }
  } else if constexpr (std::is_same_v<V, char>) {
    // Null becomes the character with code 0, given as a one-byte view so that it passes the
    // length test. The length counts bytes, so a letter that takes two bytes in UTF-8 is refused.
    const std::string_view text = isNull ? std::string_view("\0", 1) : LeafText(node);
    if (text.size() != 1) ThrowValueError(node, "single character");
    value = text[0];
  } else if constexpr (std::is_arithmetic_v<V>) {
    if (isNull) {
      value = V{};
    } else {
      ReadNumber(value, node);
    }
  } else if constexpr (std::is_enum_v<V>) {
    if (isNull) {
      value = V{};
      return;
    }
    const std::string_view text = LeafText(node);
    if constexpr (NamedEnum<V>) {
      auto parsed = EnumFromString<V>(text);
      if (!parsed) ThrowValueError(node, "member of the enumeration");
      value = *parsed;
    } else {
      // Without names the text is read as a number and checked against the range of the underlying
      // type, not against the declared enumerators.
      std::underlying_type_t<V> number{};
      ReadNumber(number, node);
      value = static_cast<V>(number);
    }
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (isNull) {
      value.clear();
    } else {
      value = LeafText(node);
    }
  } else if constexpr (std::is_same_v<V, SysSeconds>) {
    if (isNull) {
      value = SysSeconds{};
    } else if (!ParseDate(LeafText(node), value)) {
      ThrowValueError(node, "date and time (yyyy-MM-ddTHH:mm:ss)");
    }
  } else if constexpr (IsOptional<V>::value) {
    if (isNull) {
      value.reset();
    } else {
      typename V::value_type inner{};
      ReadValue(inner, node);
      value = std::move(inner);
    }
  } else if constexpr (IsSharedPtr<V>::value || IsUniquePtr<V>::value) {
    using U = typename V::element_type;
    if constexpr (std::is_same_v<U, PropertyTree>) {
      if (isNull) {
        value.reset();
      } else {
        value = ReadPropertyTree(node);
      }
    } else {
      ReadObjectPointer<U>(value, node);
    }
  } else if constexpr (IsVectorLike<V>::value) {
    value.clear();
    if (isNull) return;
    if (node.tree == nullptr) ThrowNotAnObject(node);
    // Reserving is optional because not every sequence type has `reserve`.
    if constexpr (requires { value.reserve(std::size_t{}); }) value.reserve(node.tree->Size());
    for (const PropertyTree::Child& child : node.tree->Children()) {
      typename V::value_type item{};
      ReadValue(item, JsonNode{child.leaf.get(), child.tree.get(), child.key});
      value.push_back(std::move(item));
    }
  } else if constexpr (IsStdArray<V>::value) {
    if (isNull) {
      value = V{};
      return;
    }
    if (node.tree == nullptr) ThrowNotAnObject(node);
    std::size_t i = 0;
    for (const PropertyTree::Child& child : node.tree->Children()) {
      // Surplus elements are ignored and absent ones keep their old value: reading two elements
      // into an array of three leaves the third untouched.
      if (i >= value.size()) break;
      ReadValue(value[i++], JsonNode{child.leaf.get(), child.tree.get(), child.key});
    }
  } else if constexpr (IsMap<V>::value) {
    using K = typename V::key_type;
    value.clear();
    if (isNull) return;
    if (node.tree == nullptr) ThrowNotAnObject(node);
    for (const PropertyTree::Child& child : node.tree->Children()) {
      K key{};
      if constexpr (std::is_same_v<K, std::string>) {
        key = child.key;
      } else {
        // Keys in the tree are text, so other key types are read by wrapping the key in a
        // temporary leaf: "12" becomes 12 for an integer key.
        JsonProperty keyLeaf(child.key);
        ReadValue(key, JsonNode{&keyLeaf, nullptr, child.key});
      }
      typename V::mapped_type item{};
      ReadValue(item, JsonNode{child.leaf.get(), child.tree.get(), child.key});
      // When two keys convert to the same value, the later entry replaces the earlier one.
      value.insert_or_assign(std::move(key), std::move(item));
    }
  } else if constexpr (Describable<V>) {
    if (isNull) {
      // Null resets an embedded object to its defaults; a type that cannot be move-assigned keeps
      // its current contents.
      if constexpr (std::is_move_assignable_v<V>) value = V{};
      return;
    }
    ReadObjectInto(value, node);
  } else {
    static_assert(sizeof(V) == 0, "type cannot be read from JSON: give it DescribeFields");
  }
}

}  // namespace framework::json_detail
