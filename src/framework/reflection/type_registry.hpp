#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "src/framework/json/class_descriptor_fwd.hpp"

namespace framework {

// `ServiceTypeKeyAttribute`: where the configuration names a facade service's implementation.
struct ServiceTypeKey {
  std::string typeKey;      // "/"-separated path into the configuration
  std::string defaultType;  // full type name used when the configuration names none
};

// What the registry knows about one type: the stand-in for the platform's reflection. Types
// are known by their full name (dotted, as configurations write them), their C++ type, the
// bases they derive from or implement, how to create one, their JSON field list and the
// declarations (attributes) the framework reads.
class TypeInfo {
 public:
  [[nodiscard]] const std::string& FullName() const { return fullName_; }
  [[nodiscard]] std::type_index CppType() const { return cppType_; }
  [[nodiscard]] bool IsAbstract() const { return isAbstract_; }
  [[nodiscard]] bool IsInterface() const { return isInterface_; }
  [[nodiscard]] bool CanCreate() const { return create_ != nullptr; }
  // The JSON field list, or null for a type without one.
  [[nodiscard]] const ClassDescriptor* Fields() const { return describe_ ? &describe_() : nullptr; }

  [[nodiscard]] const std::optional<ServiceTypeKey>& ServiceTypeKeyAttribute() const { return serviceTypeKey_; }
  [[nodiscard]] bool FailCoreInitializationOnServiceInitializationFail() const { return failFast_; }
  [[nodiscard]] const std::vector<std::string>& RequiredServicesTypeNames() const { return requiredServices_; }
  [[nodiscard]] const std::vector<std::string>& InitializeAfterServicesTypeNames() const { return initializeAfter_; }
  [[nodiscard]] bool IsServiceIdentifyingType() const { return serviceIdentifying_; }
  [[nodiscard]] const std::vector<std::string>& FormerNames() const { return formerNames_; }

  // True when this type is `base` or derives from or implements it (through registered
  // types only).
  [[nodiscard]] bool IsAssignableTo(std::type_index base) const;
  [[nodiscard]] bool IsAssignableTo(const TypeInfo& base) const { return IsAssignableTo(base.cppType_); }
  // The direct bases, as registered.
  [[nodiscard]] std::vector<const TypeInfo*> DirectBases() const;

  // Converts a pointer to an object of exactly this type into a pointer to its base
  // `target`; null when `target` is not a registered base.
  [[nodiscard]] void* Upcast(void* object, std::type_index target) const;

  // A new default-constructed object of this type, owned by the result; null when the type
  // cannot be created.
  [[nodiscard]] std::shared_ptr<void> Create() const;
  // As `Create`, seen as `T` (a base of this type); null when not assignable or not creatable.
  template <typename T>
  [[nodiscard]] std::shared_ptr<T> CreateAs() const {
    std::shared_ptr<void> object = Create();
    if (!object) return nullptr;
    void* base = Upcast(object.get(), typeid(T));
    if (base == nullptr) return nullptr;
    return std::shared_ptr<T>(object, static_cast<T*>(base));
  }
  // A raw new object (pointer to this exact type) and its deleter, for owners other than
  // `shared_ptr`.
  [[nodiscard]] void* CreateRaw() const { return create_ ? create_() : nullptr; }
  void DestroyRaw(void* object) const {
    if (object) destroy_(object);
  }

 private:
  friend class TypeRegistry;
  template <typename T>
  friend class TypeBuilder;

  struct BaseLink {
    std::type_index type;
    void* (*upcast)(void*);
  };

  TypeInfo(std::string fullName, std::type_index type) : fullName_(std::move(fullName)), cppType_(type) {}

  std::string fullName_;
  std::string cppName_;  // demangled
  std::type_index cppType_;
  bool isAbstract_ = false;
  bool isInterface_ = false;
  void* (*create_)() = nullptr;
  void (*destroy_)(void*) = nullptr;
  const ClassDescriptor& (*describe_)() = nullptr;
  std::vector<BaseLink> bases_;
  class TypeRegistry* registry_ = nullptr;

  std::optional<ServiceTypeKey> serviceTypeKey_;
  bool failFast_ = false;
  std::vector<std::string> requiredServices_;
  std::vector<std::string> initializeAfter_;
  bool serviceIdentifying_ = false;
  std::vector<std::string> formerNames_;
};

// Fills in one registered type's bases and declarations; returned by `TypeRegistry::Register`.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Declares that `T` derives from or implements `B` (which must be a base of `T` in C++).
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
    info_.bases_.push_back({typeid(B), [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); }});
    return *this;
  }
  // `ServiceTypeKeyAttribute`.
  TypeBuilder& ServiceTypeKey(std::string typeKey, std::string defaultType) {
    info_.serviceTypeKey_ = framework::ServiceTypeKey{std::move(typeKey), std::move(defaultType)};
    return *this;
  }
  // `ServiceInitializationConfigurationAttribute` with fail-fast set.
  TypeBuilder& FailCoreInitializationOnServiceInitializationFail(bool failFast = true) {
    info_.failFast_ = failFast;
    return *this;
  }
  // `RequiredServicesAttribute`.
  TypeBuilder& RequiredServices(std::initializer_list<std::string_view> names) {
    for (auto name : names) info_.requiredServices_.emplace_back(name);
    return *this;
  }
  // `InitializeAfterServicesAttribute`.
  TypeBuilder& InitializeAfterServices(std::initializer_list<std::string_view> names) {
    for (auto name : names) info_.initializeAfter_.emplace_back(name);
    return *this;
  }
  // `ServiceIdentifyingTypeAttribute`.
  TypeBuilder& ServiceIdentifying() {
    info_.serviceIdentifying_ = true;
    return *this;
  }
  // `FormerlyKnownAsAttribute`.
  TypeBuilder& FormerlyKnownAs(std::string name) {
    info_.formerNames_.push_back(std::move(name));
    return *this;
  }

  [[nodiscard]] const TypeInfo& Info() const { return info_; }

 private:
  TypeInfo& info_;
};

// The table of all known types, in registration order (the enumeration order of type
// searches). Types are registered explicitly: the framework registers its own when the
// registry is first used, other layers call their registration functions at start-up, and
// tests register fakes through `ScopedTypeRegistration`. Safe to read from any thread.
class TypeRegistry {
 public:
  // The process-wide registry, with the framework's own types registered.
  static TypeRegistry& Instance();

  // An empty registry (tests that need an isolated table).
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // Registers a class under `fullName`. Registering the same name and type again starts that
  // entry's declarations afresh (one registration, same place, same `TypeInfo`); an entry
  // that shares only the name or only the C++ type is replaced.
  template <typename T>
  TypeBuilder<T> Register(std::string fullName) {
    TypeInfo& info = Add(std::move(fullName), typeid(T));
    info.isAbstract_ = std::is_abstract_v<T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.create_ = []() -> void* { return new T(); };
    }
    info.destroy_ = [](void* object) { delete static_cast<T*>(object); };
    if constexpr (Describable<T>) info.describe_ = &DescriptorOf<T>;
    return TypeBuilder<T>(info);
  }
  // Registers an interface (never created directly).
  template <typename T>
  TypeBuilder<T> RegisterInterface(std::string fullName) {
    TypeInfo& info = Add(std::move(fullName), typeid(T));
    info.isAbstract_ = true;
    info.isInterface_ = true;
    return TypeBuilder<T>(info);
  }
  // Gives a class that is not a registered type its system name, so that the log categories
  // of its methods carry it (`FullNameOfCppType`); it takes no part in type searches.
  template <typename T>
  void NameClass(std::string fullName) {
    NameClass(std::type_index(typeid(T)), std::move(fullName));
  }
  // The same for a class template, by its C++ name without arguments ("crosspromo::Holder").
  void NameClassTemplate(std::string cppName, std::string fullName);
  // Removes a type; pointers to its `TypeInfo` become invalid.
  void Unregister(std::string_view fullName);

  [[nodiscard]] const TypeInfo* Find(std::string_view fullName) const;
  [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
  template <typename T>
  [[nodiscard]] const TypeInfo* Find() const {
    return Find(typeid(T));
  }
  // As `Find`, falling back to the former names types declare.
  [[nodiscard]] const TypeInfo* FindIncludingFormerNames(std::string_view name) const;
  // The full (system) name of the registered or named class whose C++ name is `cppName`,
  // written as the compiler writes it ("framework::ConsentService"); empty when none is.
  [[nodiscard]] std::string FullNameOfCppType(std::string_view cppName) const;

  // Every registered type that derives from or implements `base` (itself excluded), in
  // registration order, optionally with abstract types and interfaces.
  [[nodiscard]] std::vector<const TypeInfo*> GetInheritingTypes(std::type_index base, bool includeAbstract,
                                                               bool includeInterfaces) const;
  [[nodiscard]] std::vector<const TypeInfo*> All() const;

 private:
  friend class TypeInfo;
  TypeInfo& Add(std::string fullName, std::type_index type);
  void NameClass(std::type_index type, std::string fullName);
  [[nodiscard]] const TypeInfo* FindLocked(std::type_index type) const;
  [[nodiscard]] bool IsAssignableLocked(const TypeInfo& info, std::type_index base, int depth) const;
  [[nodiscard]] void* UpcastLocked(const TypeInfo& info, void* object, std::type_index target, int depth) const;

  mutable std::shared_mutex mutex_;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::string, TypeInfo*> byCppName_;
  // C++ name → system name of the named classes.
  std::unordered_map<std::string, std::string> classNames_;
};

// Registers types for the lifetime of the object and removes them afterwards (tests).
class ScopedTypeRegistration {
 public:
  explicit ScopedTypeRegistration(TypeRegistry& registry = TypeRegistry::Instance()) : registry_(registry) {}
  ScopedTypeRegistration(const ScopedTypeRegistration&) = delete;
  ScopedTypeRegistration& operator=(const ScopedTypeRegistration&) = delete;
  ~ScopedTypeRegistration() {
    for (auto it = names_.rbegin(); it != names_.rend(); ++it) registry_.Unregister(*it);
  }

  template <typename T>
  TypeBuilder<T> Register(std::string fullName) {
    names_.push_back(fullName);
    return registry_.Register<T>(std::move(fullName));
  }
  template <typename T>
  TypeBuilder<T> RegisterInterface(std::string fullName) {
    names_.push_back(fullName);
    return registry_.RegisterInterface<T>(std::move(fullName));
  }

 private:
  TypeRegistry& registry_;
  std::vector<std::string> names_;
};

// Registers the framework's own types; run once by `TypeRegistry::Instance()`.
void RegisterFrameworkTypes(TypeRegistry& registry);

}  // namespace framework
