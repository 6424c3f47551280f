/*
 * Finds the service types, creates them and starts them one after another, and stops them in
 * reverse. A start-up runs Discover, ValidateRequiredServices, Order and CreateInstance, then
 * InitializeSequential walks the ordered list, with each finished service leading to the next
 * until OnInitializationFinished tells the waiting callers. An asynchronous service continues the
 * walk from its event, so a start or stop may end long after the call that began it. The order of
 * coreServiceInitializers_ drives start, stop and lookup, and the weak alive_ pointer keeps late
 * events from reaching a destroyed initializer.
 */
#include "src/framework/core/core_initializer.hpp"

#include <algorithm>
#include <exception>

#include "src/framework/config/config_tools.hpp"
#include "src/framework/core/services_facade_config_node.hpp"
#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/json/invalid_json_format_exception.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/util/format.hpp"
#include "src/framework/util/topological_sort.hpp"

namespace framework {

// The slots are made once, empty. CreateInstance fills them and ClearServices empties them.
CoreInitializer::CoreInitializer(Options options) : options_(std::move(options)) {
  for (std::type_index type : options_.facadeProperties) coreProperties_.push_back(FacadeSlot{type, nullptr, nullptr});
}

CoreInitializer::~CoreInitializer() = default;

TypeRegistry& CoreInitializer::Registry() const {
  return options_.registry != nullptr ? *options_.registry : TypeRegistry::Instance();
}

void CoreInitializer::InitializeLocalConfig() {
  // Later calls keep the loaded object, so a restart after Deinitialize uses the same
  // configuration.
  if (config_) return;
  if (!options_.hasConfigProperty) {
    throw ArgumentException(Format(
        "Type '{0}' does not contain public static Config property and as such is not fit to be treated as 'Core' class.",
        options_.coreClassName));
  }
  // A shipped text that cannot be read gives the built-in configuration (logged there).
  config_ = ConfigTools::LoadConfig();
  // The services read the same configuration object as the facade.
  ConfigTools::SetCachedConfig(config_);
}

void CoreInitializer::Initialize(std::function<void(bool)> callback) {
  if (isInitialized_) {
    Log::Warning("Core is already initialized. Cannot initialize it again until it's deinitialized.");
    if (callback) callback(true);
    return;
  }
  if (isInitializing_) {
    Log::Warning(
        "Core is in process of initialization. Cannot Initialize it again until current initialization process fails or "
        "until it's deinitialized.");
    if (callback) initializationCallbacks_.push_back(std::move(callback));
    return;
  }
  // Set before anything else runs, so a nested call is queued instead of starting a second walk.
  isInitializing_ = true;
  // Queued before the work begins, because with synchronous services the whole start-up can finish
  // inside this call.
  if (callback) initializationCallbacks_.push_back(std::move(callback));
  InitializeLocalConfig();
  auto facadeNode = config_->GetDeserializedPropertyTree<ServicesFacadeConfigNode>(ServicesFacadeConfigNode::kKey);
  ignoredInitializationFailureTypes_ = facadeNode->ignoredInitializationFailureTypes;

  if (options_.hasRemoteConfigHandlerProperty) {
    // The handler is created anew for each start-up. It stays null when the configured type name
    // is not found, and the services then start without it.
    remoteConfigHandler_.reset();
    if (const TypeInfo* type = Registry().FindIncludingFormerNames(facadeNode->remoteConfigHandlerTypeName)) {
      remoteConfigHandler_ = type->CreateAs<IRemoteConfigHandler>();
    }
    if (remoteConfigHandler_) {
      // When waiting, the services start only from the handler's callback. The weak pointer guards
      // `this` in case the initializer is destroyed before the callback comes.
      if (facadeNode->waitForRemoteConfig) {
        std::weak_ptr<int> alive = alive_;
        remoteConfigHandler_->Initialize([this, alive] {
          if (!alive.expired()) InitializeServices();
        });
        return;
      }
      remoteConfigHandler_->Initialize({});
    }
  }
  InitializeServices();
  // A configuration whose digest did not match would be reported through the plug-ins
  // service ("core_config_hash_mismatch"); none is built, so nothing is sent.
}

// Searches the bases breadth first, so the nearest marked type wins. With direct bases A and B,
// and C as a base of A, the order is A, B, C. A class without a marked base identifies itself.
const TypeInfo* CoreInitializer::IdentifyingTypeOf(const TypeInfo& implementation) const {
  std::vector<const TypeInfo*> pending = implementation.DirectBases();
  // The list grows during the walk, which is why it is indexed: an iterator would not survive the
  // push_back.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i]->IsServiceIdentifyingType()) return pending[i];
    for (const TypeInfo* base : pending[i]->DirectBases()) pending.push_back(base);
  }
  return &implementation;
}

// Works in two passes. The first picks one implementation for each keyed interface from the
// configuration or the key's default; the second adds the concrete types that belong to no keyed
// interface.
std::vector<CoreInitializer::ServiceInitializer> CoreInitializer::Discover() {
  TypeRegistry& registry = Registry();
  const std::vector<const TypeInfo*> types = registry.GetInheritingTypes(options_.serviceBase, true, true);
  std::vector<ServiceInitializer> keyed;
  std::vector<const TypeInfo*> keyedInterfaces;
  for (const TypeInfo* type : types) {
    if (!type->IsInterface()) continue;
    const auto& key = type->ServiceTypeKeyAttribute();
    if (!key) {
      Log::ErrorFormat("Cannot Initialize Service of type {0}. No 'ServiceTypeKeyAttribute' found on it.", type->FullName());
      continue;
    }
    // Recorded before the implementation is looked up. Even if the lookup fails, the second pass
    // then leaves this interface's implementations out instead of starting one nobody selected.
    keyedInterfaces.push_back(type);
    // A missing key is added with an empty value, so the tree shows every key the facade reads.
    const JsonProperty* leaf = config_->GetProperty(key->typeKey, "");
    const std::string configured = leaf != nullptr ? leaf->Value() : std::string();
    const TypeInfo* implementation = nullptr;
    if (!configured.empty()) {
      // A configured name that cannot be resolved is an error, while an unresolved default below
      // is skipped silently and counts as a service that is not installed.
      implementation = registry.FindIncludingFormerNames(configured);
      if (implementation == nullptr) {
        Log::ErrorFormat(
            "The reflected type {0} was not found in Assembly. This might have happened because of namespace change. "
            "Please verify your 'Services Facade Config'",
            configured);
        continue;
      }
    } else {
      implementation = registry.FindIncludingFormerNames(key->defaultType);
      if (implementation == nullptr) continue;
    }
    ServiceInitializer initializer;
    initializer.serviceType = implementation;
    initializer.identifyingType = type->CppType();
    // A keyed service is fail-fast by the interface it is registered under (or by its own class).
    initializer.failCoreInitializationOnServiceInitializationFail = type->FailCoreInitializationOnServiceInitializationFail();
    // Only interfaces listed as facade properties get a slot; the others are still found by
    // GetService.
    const bool hasProperty = std::any_of(coreProperties_.begin(), coreProperties_.end(),
                                         [&](const FacadeSlot& slot) { return slot.type == type->CppType(); });
    if (hasProperty) initializer.corePropertyType = type->CppType();
    keyed.push_back(std::move(initializer));
  }
  std::vector<ServiceInitializer> all = std::move(keyed);
  for (const TypeInfo* type : types) {
    if (type->IsInterface() || type->IsAbstract()) continue;
    // If two classes implement a keyed interface and the configuration names one, the other is
    // dropped here.
    const bool throughKey = std::any_of(keyedInterfaces.begin(), keyedInterfaces.end(),
                                        [&](const TypeInfo* keyedType) { return type->IsAssignableTo(*keyedType); });
    if (throughKey) continue;
    ServiceInitializer initializer;
    initializer.serviceType = type;
    initializer.identifyingType = IdentifyingTypeOf(*type)->CppType();
    all.push_back(std::move(initializer));
  }
  // Requirements come from the implementation. The fail-fast mark may come from either side: an
  // unmarked interface with a marked class is still fail-fast.
  for (ServiceInitializer& initializer : all) {
    initializer.requiredServices = initializer.serviceType->RequiredServicesTypeNames();
    initializer.initializeAfterServices = initializer.serviceType->InitializeAfterServicesTypeNames();
    initializer.failCoreInitializationOnServiceInitializationFail =
        initializer.failCoreInitializationOnServiceInitializationFail ||
        initializer.serviceType->FailCoreInitializationOnServiceInitializationFail();
  }
  return all;
}

// Each required name must match exactly one discovered service: none is missing, two or more are
// redundant. All services are checked and logged before false is returned, so one run shows every
// problem.
bool CoreInitializer::ValidateRequiredServices(const std::vector<ServiceInitializer>& initializers) {
  bool valid = true;
  for (const ServiceInitializer& initializer : initializers) {
    std::vector<std::string> missing;
    std::string redundant;
    for (const std::string& name : initializer.requiredServices) {
      // A name the registry does not know leaves the match list empty and is reported as missing.
      const TypeInfo* required = Registry().FindIncludingFormerNames(name);
      std::vector<std::string> matches;
      if (required != nullptr) {
        for (const ServiceInitializer& other : initializers)
          if (other.serviceType->IsAssignableTo(*required)) matches.push_back(other.serviceType->FullName());
      }
      if (matches.empty()) {
        missing.push_back(name);
      } else if (matches.size() > 1) {
        redundant += "'" + name + "': ";
        for (std::size_t i = 0; i < matches.size(); ++i) redundant += (i ? ", " : "") + matches[i];
      }
    }
    if (missing.empty() && redundant.empty()) continue;
    valid = false;
    std::string text = "Cannot Initialize Core. Services required by '" + initializer.serviceType->FullName() +
                       "' are not set up correctly.";
    if (!missing.empty()) {
      text += "\nMissing required services: ";
      for (std::size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
    }
    if (!redundant.empty()) text += "\nRedundant implementations found of required service types:" + redundant;
    text += "\nCheck Service Facade Config Node, install missing services or remove redundant implementations of services.";
    Log::Error(text);
  }
  return valid;
}

// Builds a graph over list indices in which a service depends on those it requires and those it
// wants to start after. If A at index 0 requires B at index 1, the dependencies of 0 are {1} and B
// is placed first.
std::vector<CoreInitializer::ServiceInitializer> CoreInitializer::Order(std::vector<ServiceInitializer> initializers) {
  auto dependencies = [&](std::size_t index) {
    std::vector<std::size_t> result;
    const ServiceInitializer& initializer = initializers[index];
    auto addMatches = [&](const std::vector<std::string>& names) {
      for (const std::string& name : names) {
        const TypeInfo* wanted = Registry().FindIncludingFormerNames(name);
        // Unknown names are skipped. Required ones were validated before, so this leaves optional
        // "after" names whose service is not installed.
        if (wanted == nullptr) continue;
        for (std::size_t other = 0; other < initializers.size(); ++other)
          if (other != index && initializers[other].serviceType->IsAssignableTo(*wanted)) result.push_back(other);
      }
    };
    addMatches(initializer.requiredServices);
    addMatches(initializer.initializeAfterServices);
    return result;
  };
  // The sort reads the entries through both lambdas, so they are moved out only once it has
  // finished. A cycle ends in the exception that InitializeServices catches.
  const std::vector<std::size_t> order = TopologicalSort(
      initializers.size(), dependencies, [&](std::size_t index) { return initializers[index].serviceType->FullName(); });
  std::vector<ServiceInitializer> ordered;
  ordered.reserve(order.size());
  for (std::size_t index : order) ordered.push_back(std::move(initializers[index]));
  return ordered;
}

// Creates the object and resolves the pointers used later. Upcast is needed because the instance
// is held untyped, and with several bases the address of a base can differ from that of the
// object.
bool CoreInitializer::CreateInstance(ServiceInitializer& initializer) {
  const TypeInfo& type = *initializer.serviceType;
  initializer.instance = type.Create();
  void* identified = initializer.instance ? type.Upcast(initializer.instance.get(), initializer.identifyingType) : nullptr;
  auto* service = initializer.instance
                      ? static_cast<ICoreServiceBase*>(type.Upcast(initializer.instance.get(), typeid(ICoreServiceBase)))
                      : nullptr;
  if (identified == nullptr || service == nullptr) {
    const TypeInfo* identifying = Registry().Find(initializer.identifyingType);
    Exceptions::Throw(InvalidOperationException(Format("'{0}' is not an implementation of '{1}'. Invalid 'Services Facade Config'.",
                                                       type.FullName(), identifying ? identifying->FullName() : "?")));
    // If Throw returns, the entry is given up and the caller goes on with the remaining services.
    initializer.instance.reset();
    return false;
  }
  initializer.service = service;
  // Null for a synchronous service; this pointer decides which branch is taken when starting and
  // stopping.
  initializer.asyncService = static_cast<IAsyncCoreService*>(type.Upcast(initializer.instance.get(), typeid(IAsyncCoreService)));
  if (initializer.corePropertyType) {
    for (FacadeSlot& slot : coreProperties_) {
      if (slot.type == *initializer.corePropertyType) {
        // The slot shares ownership, so the raw interface pointer beside it stays valid as long as
        // the slot is filled.
        slot.owner = initializer.instance;
        slot.instance = identified;
      }
    }
  }
  return true;
}

void CoreInitializer::InitializeServices() {
  Exceptions::Initialize(config_->GetPropertyTree("diagnostics"));
  // Releases instances retired earlier, and only then does ClearServices retire the current ones.
  // Those replaced by this start-up therefore live on until the next one.
  retired_.clear();
  ClearServices();
  std::vector<ServiceInitializer> initializers;
  try {
    initializers = Discover();
    if (!ValidateRequiredServices(initializers)) {
      OnInitializationFinished(false);
      return;
    }
    initializers = Order(std::move(initializers));
    // All instances exist before the first one is initialised, so a service can already reach the
    // others through GetService from its own Initialize.
    for (ServiceInitializer& initializer : initializers)
      if (CreateInstance(initializer)) coreServiceInitializers_.push_back(std::move(initializer));
  } catch (const CyclicDependencyException& error) {
    // Reported and ended as a failed start-up, so waiting callers hear back.
    Log::Error(Format("Core initialization failed. Cyclic dependency between services found. Details can be found in inner exception:\n'{0}'",
                      error.what()));
    OnInitializationFinished(false);
    return;
  } catch (const FrameworkException& error) {
    Log::ErrorFormat("Core initialization failed.\n{0}", error.ToString());
    OnInitializationFinished(false);
    return;
  }
  InitializeSequential(0);
}

// Starts the service at `index`; the finished step calls back here with the next one. Running past
// the end means success, which is also the immediate result for an empty list.
void CoreInitializer::InitializeSequential(std::size_t index) {
  currentlyInitializedServiceIndex_ = index;
  if (index >= coreServiceInitializers_.size()) {
    OnInitializationFinished(true);
    return;
  }
  ServiceInitializer& initializer = coreServiceInitializers_[index];
  const std::string& name = initializer.serviceType->FullName();
  if (initializer.asyncService != nullptr) {
    Log::InfoFormat("Will initialize service async: {0}", name);
    // One answer per step: the subscriptions end with the step.
    std::weak_ptr<int> alive = alive_;
    // Accepts an answer only for the step now running. If service 2 raises its event again while
    // service 3 starts, 2 differs from 3 and the call is ignored; the other checks drop answers
    // after the start-up or the initializer has ended.
    auto finish = [this, alive, index](bool result) {
      if (alive.expired() || currentlyInitializedServiceIndex_ != index || !isInitializing_) return;
      // Both subscriptions are dropped before moving on, because the next asynchronous step stores
      // its own in the same two fields and a later reset would cancel those.
      stepSucceeded_.Reset();
      stepFailed_.Reset();
      OnServiceInitializationFinished(index, result);
    };
    // Subscribed before Initialize, since a service may answer from inside that call. It must
    // raise one of the two events or throw, or the start-up stays in progress.
    stepSucceeded_ = initializer.asyncService->InitializationSucceeded().Subscribe([finish] { finish(true); });
    stepFailed_ = initializer.asyncService->InitializationFailed().Subscribe([finish] { finish(false); });
    try {
      initializer.service->Initialize();
    } catch (const std::exception& error) {
      Log::ErrorFormat("Service {0} raised an error while initializing:\n{1}", name, error.what());
      // Harmless if the service had already answered before throwing: the step has moved on and
      // the call is ignored.
      finish(false);
    }
    return;
  }
  Log::InfoFormat("Will initialize service synch: {0}", name);
  bool result = true;
  try {
    initializer.service->Initialize();
  } catch (const std::exception& error) {
    Log::ErrorFormat("Service {0} raised an error while initializing:\n{1}", name, error.what());
    result = false;
  }
  OnServiceInitializationFinished(index, result);
}

// Compares full type names exactly; former names and base types are not considered.
bool CoreInitializer::IsIgnoredFailure(const TypeInfo& type) const {
  return std::find(ignoredInitializationFailureTypes_.begin(), ignoredInitializationFailureTypes_.end(), type.FullName()) !=
         ignoredInitializationFailureTypes_.end();
}

// A failure ends the start-up only when the service is fail-fast and not on the ignored list. Any
// other failed service keeps its place in the list and the walk goes on.
void CoreInitializer::OnServiceInitializationFinished(std::size_t index, bool result) {
  ServiceInitializer& initializer = coreServiceInitializers_[index];
  initializer.isServiceInitialized = result;
  Log::InfoFormat("Initialize service of type '{0}'", initializer.serviceType->FullName());
  if (!result && initializer.failCoreInitializationOnServiceInitializationFail && !IsIgnoredFailure(*initializer.serviceType)) {
    Log::ErrorFormat("Core initialization failed. Service that failed to initialize is '{0}'", initializer.serviceType->FullName());
    OnInitializationFinished(false);
    return;
  }
  InitializeSequential(index + 1);
}

void CoreInitializer::OnInitializationFinished(bool result) {
  auto finish = [this, result] {
    Log::InfoFormat("'{0}' initialization finished with {1}.", options_.coreClassName, result ? "success" : "failure");
    isInitialized_ = result;
    isInitializing_ = false;
    // The flags are final and the list is moved out before the callbacks run, so a callback may
    // start the core again and queue a new one without disturbing this loop.
    auto callbacks = std::move(initializationCallbacks_);
    initializationCallbacks_.clear();
    for (auto& callback : callbacks) callback(result);
  };
  if (result) {
    finish();
    return;
  }
  // A failed start-up stops what it started, so a retry does not duplicate services.
  std::size_t started = 0;
  // Finds the end of the part to undo. With results ok, failed but tolerated, ok, fail-fast
  // failure, `started` becomes 3 and the stop begins at index 2.
  for (std::size_t i = 0; i < coreServiceInitializers_.size(); ++i)
    if (coreServiceInitializers_[i].isServiceInitialized) started = i + 1;
  DeinitializeFrom(started, true, [this, finish] {
    // Cleared first, so the callbacks of a failed start-up find no half-started services.
    ClearServices();
    finish();
  });
}

// Stops the first `count` entries from the last to the first, so dependents stop before what they
// depend on. With `onlyInitialized`, entries whose service does not report itself initialised are
// skipped; `done` runs when none are left.
void CoreInitializer::DeinitializeFrom(std::size_t count, bool onlyInitialized, std::function<void()> done) {
  while (onlyInitialized && count > 0 && !coreServiceInitializers_[count - 1].service->IsInitialized()) --count;
  if (count == 0) {
    done();
    return;
  }
  ServiceInitializer& initializer = coreServiceInitializers_[count - 1];
  Log::InfoFormat("Deinitialize service of type '{0}'", initializer.serviceType->FullName());
  initializer.isServiceInitialized = false;
  if (initializer.asyncService != nullptr) {
    // The subscription must outlive this call, so its own handler holds it through the shared
    // pointer. The reset at the end of the handler breaks that cycle, and `once` ignores a
    // repeated event.
    auto waiting = std::make_shared<engine::Subscription>();
    auto once = std::make_shared<bool>(false);
    std::weak_ptr<int> alive = alive_;
    *waiting = initializer.asyncService->Deinitialized().Subscribe([this, alive, waiting, once, count, onlyInitialized, done] {
      if (alive.expired() || *once) return;
      *once = true;
      DeinitializeFrom(count - 1, onlyInitialized, done);
      // Kept last because dropping the subscription may destroy this handler and the values it
      // captured.
      waiting->Reset();
    });
    initializer.service->Deinitialize();
    return;
  }
  try {
    initializer.service->Deinitialize();
  } catch (const std::exception& error) {
    Log::ErrorFormat("Service {0} raised an error while deinitializing:\n{1}", initializer.serviceType->FullName(), error.what());
  }
  // A synchronous service that throws is only logged, so the remaining ones are still stopped.
  DeinitializeFrom(count - 1, onlyInitialized, std::move(done));
}

// A refused request still runs its callback at once, without waiting for a stop already under way.
// A start-up in progress counts as not initialised and is refused too.
void CoreInitializer::Deinitialize(bool clearServiceInstances, std::function<void()> callback) {
  if (isDeinitializing_) {
    Log::Warning("Core is being deinitialized. Cannot start another deinitialization process until current one is finished.");
    if (callback) callback();
    return;
  }
  if (!isInitialized_) {
    Log::Warning("Cannot start deinitialization process until Core is initialized.");
    if (callback) callback();
    return;
  }
  Log::InfoFormat("Deinitializing Core class of type '{0}'", options_.coreClassName);
  isDeinitializing_ = true;
  // Passes false, so services whose failed start was tolerated are stopped as well.
  DeinitializeFrom(coreServiceInitializers_.size(), false, [this, clearServiceInstances, callback] {
    auto finish = [this, clearServiceInstances, callback] {
      isInitialized_ = false;
      isDeinitializing_ = false;
      // Without clearing, the stopped instances stay reachable through GetService and the facade
      // slots until the next start-up.
      if (clearServiceInstances) ClearServices();
      if (callback) callback();
    };
    // The remote configuration handler stops after the services, and the core counts as
    // initialised until it has finished.
    if (remoteConfigHandler_) {
      remoteConfigHandler_->Deinitialize(finish);
    } else {
      finish();
    }
  });
}

// From here on GetService and FacadeProperty return null until new instances are created.
void CoreInitializer::ClearServices() {
  stepSucceeded_.Reset();
  stepFailed_.Reset();
  for (FacadeSlot& slot : coreProperties_) {
    slot.owner.reset();
    slot.instance = nullptr;
  }
  // The instances are released at the next start-up (or with the initializer), never while
  // one of their own events may still be running.
  for (ServiceInitializer& initializer : coreServiceInitializers_) retired_.push_back(std::move(initializer.instance));
  coreServiceInitializers_.clear();
}

// Matches the identifying type, not the implementation. A service registered under an interface is
// found by that interface or one of its bases, but not by its concrete class. The first match in
// start order wins.
void* CoreInitializer::GetService(std::type_index type) const {
  for (const ServiceInitializer& initializer : coreServiceInitializers_) {
    const TypeInfo* identifying = Registry().Find(initializer.identifyingType);
    const bool matches = initializer.identifyingType == type || (identifying != nullptr && identifying->IsAssignableTo(type));
    if (matches) return initializer.serviceType->Upcast(initializer.instance.get(), type);
  }
  return nullptr;
}

// Needs the exact listed type, with no search through bases. Null means an empty slot or a type
// that has none.
void* CoreInitializer::FacadeProperty(std::type_index type) const {
  for (const FacadeSlot& slot : coreProperties_)
    if (slot.type == type) return slot.instance;
  return nullptr;
}

// Names come in start order and include services whose failed start was tolerated.
std::vector<std::string> CoreInitializer::ServiceTypeNames() const {
  std::vector<std::string> names;
  for (const ServiceInitializer& initializer : coreServiceInitializers_) names.push_back(initializer.serviceType->FullName());
  return names;
}

}  // namespace framework
