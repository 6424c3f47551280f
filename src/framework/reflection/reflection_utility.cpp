/*
 * Resolves type names to registered types and answers questions about them, mostly by forwarding
 * to the single TypeRegistry. Names may arrive with assembly details attached; these are stripped
 * before a second lookup or before former names are tried. Unknown types come back as null rather
 * than as an error.
 */
#include "src/framework/reflection/reflection_utility.hpp"

#include <regex>

#include "src/framework/json/json_fields.hpp"
#include "src/framework/logging/log.hpp"

namespace framework {

std::string ReflectionUtility::StripAssemblyQualification(std::string_view name) {
  static const std::regex qualification(R"(, ((Culture|PublicKeyToken)=\w*)|(, Version=\d+.\d+.\d+.\d+))");
  return std::regex_replace(std::string(name), qualification, "");
}

const TypeInfo* ReflectionUtility::GetType(std::string_view fullName) {
  // The name is tried as given first, which avoids the regular expression for plain names.
  if (const TypeInfo* type = TypeRegistry::Instance().Find(fullName)) return type;
  return TypeRegistry::Instance().Find(StripAssemblyQualification(fullName));
}

bool ReflectionUtility::TryGetType(std::string_view fullName, const TypeInfo*& type) {
  type = GetType(fullName);
  return type != nullptr;
}

const TypeInfo* ReflectionUtility::GetTypeIncludingFormerNames(std::string_view name) {
  const std::string stripped = StripAssemblyQualification(name);
  if (stripped.find('`') != std::string::npos && stripped.find(", ") == std::string::npos) {
    Log::ErrorFormat("Invalid type name exception for type '{0}'. Generic types names are required to have assembly name specified",
                     name);
    return nullptr;
  }
  return TypeRegistry::Instance().FindIncludingFormerNames(stripped);
}

// Former names are not tried here. The result is untyped, so the caller has to know which type to
// cast it to.
std::shared_ptr<void> ReflectionUtility::CreateInstance(std::string_view typeName) {
  const TypeInfo* type = GetType(typeName);
  return type != nullptr ? type->Create() : nullptr;
}

std::vector<const TypeInfo*> ReflectionUtility::GetInheritingTypes(std::type_index baseType, bool includeAbstract,
                                                                  bool includeInterfaces) {
  return TypeRegistry::Instance().GetInheritingTypes(baseType, includeAbstract, includeInterfaces);
}

std::vector<const FieldInfo*> ReflectionUtility::GetAllFieldsForType(const TypeInfo& type) {
  const ClassDescriptor* fields = type.Fields();
  // A type without a field description yields an empty list, so callers can loop without a null
  // check.
  return fields != nullptr ? fields->AllFields() : std::vector<const FieldInfo*>{};
}

}  // namespace framework
