/*
 * Keeps a table of C++ types that can be looked up by full name, C++ type or demangled name, and
 * follows their registered bases. types_ owns the entries in registration order, while byName_,
 * byType_ and byCppName_ hold plain pointers into it, so Add and Unregister change all four
 * together under an exclusive lock. Lookups take a shared lock. Methods ending in Locked expect
 * the caller to hold the lock, because one thread must not lock a std::shared_mutex twice.
 */
#include "src/framework/reflection/type_registry.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace framework {

namespace {
// Deeper base chains than this are treated as a registration loop.
constexpr int kMaxBaseDepth = 32;

// __cxa_demangle allocates its result with malloc, hence the free, which accepts null.
// "N9framework12TypeRegistryE" becomes "framework::TypeRegistry"; a name that cannot be demangled
// is returned as it is.
std::string Demangle(const char* mangled) {
  int status = 0;
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string result = status == 0 && text != nullptr ? text : mangled;
  std::free(text);
  return result;
}
}  // namespace

bool TypeInfo::IsAssignableTo(std::type_index base) const {
  // Without a registry the bases cannot be followed, so just the type itself matches.
  if (registry_ == nullptr) return base == cppType_;
  std::shared_lock lock(registry_->mutex_);
  return registry_->IsAssignableLocked(*this, base, 0);
}

std::vector<const TypeInfo*> TypeInfo::DirectBases() const {
  std::vector<const TypeInfo*> result;
  if (registry_ == nullptr) return result;
  std::shared_lock lock(registry_->mutex_);
  // Bases that are linked but not registered themselves have no TypeInfo and are left out.
  for (const BaseLink& link : bases_)
    if (const TypeInfo* base = registry_->FindLocked(link.type)) result.push_back(base);
  return result;
}

void* TypeInfo::Upcast(void* object, std::type_index target) const {
  if (object == nullptr) return nullptr;
  if (target == cppType_) return object;
  if (registry_ == nullptr) return nullptr;
  std::shared_lock lock(registry_->mutex_);
  return registry_->UpcastLocked(*this, object, target, 0);
}

std::shared_ptr<void> TypeInfo::Create() const {
  if (create_ == nullptr) return nullptr;
  return std::shared_ptr<void>(create_(), destroy_);
}

TypeRegistry& TypeRegistry::Instance() {
  // The reference is set only after registration has finished, so another thread calling meanwhile
  // waits for a filled table. RegisterFrameworkTypes must use the registry passed to it, as
  // calling Instance() there would re-enter this unfinished initialization.
  static TypeRegistry& registry = [] () -> TypeRegistry& {
    static TypeRegistry instance;
    RegisterFrameworkTypes(instance);
    return instance;
  }();
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string fullName, std::type_index type) {
  std::unique_lock lock(mutex_);
  auto sameName = byName_.find(fullName);
  auto sameType = byType_.find(type);
  TypeInfo* byName = sameName != byName_.end() ? sameName->second : nullptr;
  TypeInfo* byType = sameType != byType_.end() ? sameType->second : nullptr;
  if (byName != nullptr && byName == byType) {
    // The same registration again: start its declarations afresh in place, so it keeps its
    // place in the enumeration order and pointers to it stay valid.
    std::string cppName = std::move(byName->cppName_);
    *byName = TypeInfo(std::move(fullName), type);
    // The assignment above reset these fields too, so the owner and the saved C++ name are put
    // back.
    byName->registry_ = this;
    byName->cppName_ = std::move(cppName);
    return *byName;
  }
  // Name and type may belong to two different entries, and then both go: with "A" bound to X and
  // "B" to Y, adding "A" for Y drops both.
  for (TypeInfo* old : {byName, byType}) {
    if (old == nullptr) continue;
    // The map keys are read from the entry, so this must happen before types_ destroys it.
    byName_.erase(old->fullName_);
    byType_.erase(old->cppType_);
    byCppName_.erase(old->cppName_);
    std::erase_if(types_, [old](const std::unique_ptr<TypeInfo>& info) { return info.get() == old; });
  }
  auto info = std::unique_ptr<TypeInfo>(new TypeInfo(fullName, type));
  info->registry_ = this;
  info->cppName_ = Demangle(type.name());
  TypeInfo* raw = info.get();
  byCppName_[raw->cppName_] = raw;
  types_.push_back(std::move(info));
  byName_[std::move(fullName)] = raw;
  byType_[type] = raw;
  return *raw;
}

void TypeRegistry::Unregister(std::string_view fullName) {
  std::unique_lock lock(mutex_);
  auto it = byName_.find(std::string(fullName));
  if (it == byName_.end()) return;
  TypeInfo* old = it->second;
  byName_.erase(it);
  byType_.erase(old->cppType_);
  byCppName_.erase(old->cppName_);
  std::erase_if(types_, [old](const std::unique_ptr<TypeInfo>& info) { return info.get() == old; });
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
  std::shared_lock lock(mutex_);
  auto it = byName_.find(std::string(fullName));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  std::shared_lock lock(mutex_);
  return FindLocked(type);
}

const TypeInfo* TypeRegistry::FindLocked(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindIncludingFormerNames(std::string_view name) const {
  if (const TypeInfo* info = Find(name)) return info;
  // Find has already released its lock, so this one is not nested. Among former names the earliest
  // registered type wins.
  std::shared_lock lock(mutex_);
  for (const auto& info : types_)
    for (const std::string& former : info->formerNames_)
      if (former == name) return info.get();
  return nullptr;
}

std::string TypeRegistry::FullNameOfCppType(std::string_view cppName) const {
  std::shared_lock lock(mutex_);
  const std::string key(cppName);
  if (auto it = byCppName_.find(key); it != byCppName_.end()) return it->second->fullName_;
  auto named = classNames_.find(key);
  return named == classNames_.end() ? std::string() : named->second;
}

void TypeRegistry::NameClass(std::type_index type, std::string fullName) {
  // Demangling gives the key the form that FullNameOfCppType is asked with.
  NameClassTemplate(Demangle(type.name()), std::move(fullName));
}

void TypeRegistry::NameClassTemplate(std::string cppName, std::string fullName) {
  std::unique_lock lock(mutex_);
  classNames_[std::move(cppName)] = std::move(fullName);
}

bool TypeRegistry::IsAssignableLocked(const TypeInfo& info, std::type_index base, int depth) const {
  if (info.cppType_ == base) return true;
  // Depth starts at 0, so links are followed at depths 0 to 32 and a loop ends at 33.
  if (depth > kMaxBaseDepth) return false;
  for (const TypeInfo::BaseLink& link : info.bases_) {
    // A base matches through its link even when unregistered, but its own bases can be followed
    // only if it is registered.
    if (link.type == base) return true;
    if (const TypeInfo* next = FindLocked(link.type))
      if (IsAssignableLocked(*next, base, depth + 1)) return true;
  }
  return false;
}

void* TypeRegistry::UpcastLocked(const TypeInfo& info, void* object, std::type_index target, int depth) const {
  if (info.cppType_ == target) return object;
  if (depth > kMaxBaseDepth) return nullptr;
  for (const TypeInfo::BaseLink& link : info.bases_) {
    // With multiple inheritance a base may lie at another address than the object, so each level
    // converts the pointer and hands the converted one on; the next type's links expect a pointer
    // to exactly that type.
    void* base = link.upcast(object);
    if (link.type == target) return base;
    if (const TypeInfo* next = FindLocked(link.type))
      if (void* found = UpcastLocked(*next, base, target, depth + 1)) return found;
  }
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::GetInheritingTypes(std::type_index base, bool includeAbstract,
                                                              bool includeInterfaces) const {
  std::shared_lock lock(mutex_);
  std::vector<const TypeInfo*> result;
  for (const auto& info : types_) {
    if (info->cppType_ == base) continue;
    if (info->isInterface_ && !includeInterfaces) continue;
    // Interfaces are also flagged abstract, so they are exempted here and depend on
    // includeInterfaces alone.
    if (info->isAbstract_ && !info->isInterface_ && !includeAbstract) continue;
    if (IsAssignableLocked(*info, base, 0)) result.push_back(info.get());
  }
  return result;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::shared_lock lock(mutex_);
  std::vector<const TypeInfo*> result;
  result.reserve(types_.size());
  for (const auto& info : types_) result.push_back(info.get());
  return result;
}

}  // namespace framework
