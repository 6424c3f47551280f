#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/event.hpp"
#include "src/framework/config/config.hpp"
#include "src/framework/core/core_service.hpp"
#include "src/framework/core/facade_services.hpp"
#include "src/framework/reflection/type_registry.hpp"

namespace framework {

// Creates a facade's services from the type registry, orders them by their declared
// dependencies and initialises them one at a time, waiting for asynchronous ones.
//
// Discovery: every registered type implementing the service base, in registration order.
// A keyed interface (`ServiceTypeKey`) gets the implementation named by the configuration at
// its key (or its default type); other concrete services are created as they are, unless
// they implement a keyed interface (those are created only through their key). Required
// services must each be matched by exactly one created service; the order is a depth-first
// topological sort over "required" and "initialize after" links that keeps the discovery
// order otherwise.
//
// Callers are never lost: an `Initialize` during a running start-up waits for its end, one
// after a successful start-up is answered at once. A start-up that fails tears down the
// services it had started, so a later attempt starts from scratch without duplicates.
class CoreInitializer {
 public:
  struct Options {
    std::string coreClassName = "Orvantis.Core";  // used in messages
    std::type_index serviceBase = typeid(ICoreService);
    // The interface types the facade has a typed property for.
    std::vector<std::type_index> facadeProperties;
    bool hasConfigProperty = true;
    bool hasRemoteConfigHandlerProperty = true;
    TypeRegistry* registry = nullptr;  // the process registry when null
  };

  explicit CoreInitializer(Options options);
  ~CoreInitializer();
  CoreInitializer(const CoreInitializer&) = delete;
  CoreInitializer& operator=(const CoreInitializer&) = delete;

  // Loads the shipped configuration unless one is set. A facade without a configuration
  // property raises `ArgumentException`. A malformed configuration is logged and replaced by
  // an empty one, so every node keeps its built-in values.
  void InitializeLocalConfig();
  void SetConfig(std::shared_ptr<framework::Config> config) { config_ = std::move(config); }
  [[nodiscard]] const std::shared_ptr<framework::Config>& Config() const { return config_; }

  // Starts the services; `callback(result)` runs when start-up has finished.
  void Initialize(std::function<void(bool)> callback);
  // Deinitialises the services in reverse order, then the remote configuration handler.
  void Deinitialize(bool clearServiceInstances, std::function<void()> callback);

  [[nodiscard]] bool IsInitialized() const { return isInitialized_; }
  [[nodiscard]] bool IsInitializing() const { return isInitializing_; }
  [[nodiscard]] bool IsDeinitializing() const { return isDeinitializing_; }

  // The first service, in initialisation order, identified by `type` or by a type deriving
  // from or implementing it; null when none (or before discovery).
  [[nodiscard]] void* GetService(std::type_index type) const;
  // The instance held by the facade property of interface `type`, or null.
  [[nodiscard]] void* FacadeProperty(std::type_index type) const;
  [[nodiscard]] IRemoteConfigHandler* RemoteConfigHandler() const { return remoteConfigHandler_.get(); }
  // The implementation type names in initialisation order.
  [[nodiscard]] std::vector<std::string> ServiceTypeNames() const;

 private:
  struct ServiceInitializer {
    const TypeInfo* serviceType = nullptr;
    std::type_index identifyingType = typeid(void);
    std::optional<std::type_index> corePropertyType;
    std::vector<std::string> requiredServices;
    std::vector<std::string> initializeAfterServices;
    bool failCoreInitializationOnServiceInitializationFail = false;
    std::shared_ptr<void> instance;
    ICoreServiceBase* service = nullptr;
    IAsyncCoreService* asyncService = nullptr;
    bool isServiceInitialized = false;
  };

  [[nodiscard]] TypeRegistry& Registry() const;
  void StartRemoteConfigHandler();
  void InitializeServices();
  [[nodiscard]] std::vector<ServiceInitializer> Discover();
  [[nodiscard]] bool ValidateRequiredServices(const std::vector<ServiceInitializer>& initializers);
  [[nodiscard]] std::vector<ServiceInitializer> Order(std::vector<ServiceInitializer> initializers);
  bool CreateInstance(ServiceInitializer& initializer);
  void InitializeSequential(std::size_t index);
  void OnServiceInitializationFinished(std::size_t index, bool result);
  void OnInitializationFinished(bool result);
  // Deinitialises services [0, count) in reverse order, then runs `done`; with
  // `onlyInitialized` the services that are not initialised are passed over silently.
  void DeinitializeFrom(std::size_t count, bool onlyInitialized, std::function<void()> done);
  void ClearServices();
  [[nodiscard]] bool IsIgnoredFailure(const TypeInfo& type) const;
  [[nodiscard]] const TypeInfo* IdentifyingTypeOf(const TypeInfo& implementation) const;

  Options options_;
  std::shared_ptr<framework::Config> config_;
  std::shared_ptr<IRemoteConfigHandler> remoteConfigHandler_;
  std::vector<ServiceInitializer> coreServiceInitializers_;
  std::vector<std::shared_ptr<void>> retired_;
  std::vector<std::function<void(bool)>> initializationCallbacks_;
  std::size_t currentlyInitializedServiceIndex_ = 0;
  struct FacadeSlot {
    std::type_index type;
    std::shared_ptr<void> owner;
    void* instance = nullptr;
  };
  std::vector<FacadeSlot> coreProperties_;
  std::vector<std::string> ignoredInitializationFailureTypes_;
  engine::Subscription stepSucceeded_;
  engine::Subscription stepFailed_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool isInitialized_ = false;
  bool isInitializing_ = false;
  bool isDeinitializing_ = false;
};

}  // namespace framework
