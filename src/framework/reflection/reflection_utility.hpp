#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "src/framework/reflection/type_registry.hpp"

namespace framework {

struct FieldInfo;

// Type lookup and creation by name over the type registry (the stand-in for the platform's
// reflection). Names may carry assembly qualifications (", Version=...", ", Culture=...",
// ", PublicKeyToken=..."), which are ignored.
class ReflectionUtility {
 public:
  [[nodiscard]] static const TypeInfo* GetType(std::string_view fullName);
  [[nodiscard]] static bool TryGetType(std::string_view fullName, const TypeInfo*& type);
  // As `GetType`, falling back to the former names types declare. A generic type name
  // without its assembly part is refused with an error.
  [[nodiscard]] static const TypeInfo* GetTypeIncludingFormerNames(std::string_view name);
  // A new object of the named type, or null for an unknown or abstract type.
  [[nodiscard]] static std::shared_ptr<void> CreateInstance(std::string_view typeName);
  [[nodiscard]] static std::vector<const TypeInfo*> GetInheritingTypes(std::type_index baseType, bool includeAbstract,
                                                                      bool includeInterfaces);
  // The serialized fields of a type: its own, then its base's, recursively.
  [[nodiscard]] static std::vector<const FieldInfo*> GetAllFieldsForType(const TypeInfo& type);

  // `name` without assembly qualifications.
  [[nodiscard]] static std::string StripAssemblyQualification(std::string_view name);
};

}  // namespace framework
