#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "src/framework/config/property_tree.hpp"
#include "src/framework/json/class_descriptor_fwd.hpp"

namespace framework {

// The name the registry knows a C++ type by, or its demangled C++ name.
std::string CppTypeName(std::type_index type);

// Where a value is written: the member key (for messages), the as-string mark of its field,
// the nesting depth, and whether it is the top-level value (which never gets a type member).
struct JsonWriteContext {
  std::string_view memberName;
  bool asString = false;
  bool topLevel = false;
  int depth = 0;
};

// The leaf or subtree a value is read from, and its key (for messages).
struct JsonNode {
  const JsonProperty* leaf = nullptr;
  const PropertyTree* tree = nullptr;
  std::string_view key;
};

// Write and read functions of one C++ value type, type-erased for field lists.
struct JsonCodec {
  void (*write)(std::string& out, const void* value, const JsonWriteContext& context);
  void (*read)(void* value, const JsonNode& node);
};

// One serialized field: its name, the key it is written under (the alias, when given), and
// how to reach it in an object of the class that lists it.
struct FieldInfo {
  std::string name;
  std::string alias;
  std::string quotedKey;  // `"key":`, escaped once
  const JsonCodec* codec = nullptr;
  void* (*locate)(void* object) = nullptr;
  bool asString = false;

  [[nodiscard]] std::string_view Key() const { return alias.empty() ? std::string_view(name) : std::string_view(alias); }
};

// The serialized fields of a class: its own in declaration order, then those of its base,
// recursively (a derived type's members come before those it inherits).
class ClassDescriptor {
 public:
  ClassDescriptor() = default;
  ClassDescriptor(ClassDescriptor&&) = default;
  ClassDescriptor(const ClassDescriptor&) = delete;
  ClassDescriptor& operator=(const ClassDescriptor&) = delete;

  [[nodiscard]] const std::string& TypeName() const { return typeName_; }
  [[nodiscard]] const std::vector<FieldInfo>& OwnFields() const { return fields_; }
  [[nodiscard]] const ClassDescriptor* BaseDescriptor() const { return base_; }
  [[nodiscard]] bool EncodeInstanceTypeToJson() const { return encodeInstanceType_; }
  // Every field, own ones first, then the bases' (`GetAllFieldsForType`).
  [[nodiscard]] std::vector<const FieldInfo*> AllFields() const;

  // Writes `{`, a "core_InstanceType" member when `instanceTypeName` is not empty, the fields,
  // then `}`. `object` points at an object of the described class.
  void Write(std::string& out, const void* object, std::string_view instanceTypeName, int depth) const;
  // Fills the fields of `object` from the members of `tree`, matched by field name first and
  // alias second; members without a field are ignored, fields without a member keep their
  // value.
  void Read(void* object, const PropertyTree& tree) const;

 private:
  template <typename T>
  friend class FieldList;

  struct Lookup {
    const FieldInfo* field;
    int depth;  // number of base conversions from the described class
  };

  bool WriteFields(std::string& out, const void* object, bool first, int depth) const;
  void BuildLookup();
  [[nodiscard]] const Lookup* Find(std::string_view key) const;

  std::string typeName_;
  std::vector<FieldInfo> fields_;
  const ClassDescriptor* base_ = nullptr;
  void* (*toBase_)(void*) = nullptr;
  bool encodeInstanceType_ = false;
  std::unordered_map<std::string_view, Lookup> lookup_;
};

}  // namespace framework
