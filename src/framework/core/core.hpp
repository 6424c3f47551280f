#pragma once

#include <functional>
#include <memory>

#include "engine/core/event.hpp"
#include "src/framework/config/config.hpp"
#include "src/framework/core/core_initializer.hpp"
#include "src/framework/core/facade_services.hpp"

namespace engine {
class Engine;
}

namespace framework {

class IComponentHostService;
class ILoggerConfiguratorService;

// The framework's static service facade. The first use of any of its operations runs its
// set-up once: the shipped configuration is loaded and, when "servicesFacade"'s
// `initializeCoreAutomatically` is set (the default), the services start. Services are then
// reached with `GetService<T>()` or the typed properties. Main thread only.
class Core {
 public:
  static constexpr const char* kFullName = "Orvantis.Core";

  // Runs the one-time set-up if it has not run yet ("touching" the facade).
  static void EnsureStarted();
  // True once the set-up has run (asking does not run it).
  [[nodiscard]] static bool IsSetUp();

  // Starts the services. `callback(result)` runs once start-up has finished: at once when the
  // facade is already initialised, after the running start-up when one is in progress.
  static void Initialize(std::function<void(bool)> callback = {});
  static void Deinitialize(std::function<void()> callback = {});
  static void ShutDown(bool clearServiceInstances, std::function<void()> callback = {});

  // The first service identified by `T` (or a type deriving from or implementing it), in
  // initialisation order, whether or not its initialisation has finished; null when none.
  template <typename T>
  [[nodiscard]] static T* GetService() {
    return static_cast<T*>(Initializer().GetService(typeid(T)));
  }
  // Older name of `GetService`.
  template <typename T>
  [[nodiscard]] static T* GetModule() {
    return GetService<T>();
  }

  [[nodiscard]] static bool IsInitialized();
  [[nodiscard]] static bool IsInitializing();
  [[nodiscard]] static bool IsShuttingDown();
  [[nodiscard]] static bool IsDeinitializing();
  [[nodiscard]] static std::shared_ptr<framework::Config> Config();
  // The handle of the "Core" scene of the running engine, created when the stored one is not a
  // loaded scene (a scene load unloads it). -1 without an engine.
  [[nodiscard]] static int Scene();

  // Typed facade services (null when the service is not installed).
  [[nodiscard]] static IDataService* Data() { return Property<IDataService>(); }
  [[nodiscard]] static IPluginsService* Plugins() { return Property<IPluginsService>(); }
  [[nodiscard]] static IActivityService* Activity() { return Property<IActivityService>(); }
  [[nodiscard]] static IStoreService* Store() { return Property<IStoreService>(); }
  [[nodiscard]] static IStateService* States() { return Property<IStateService>(); }
  [[nodiscard]] static IUIService* UI() { return Property<IUIService>(); }
  [[nodiscard]] static IComponentHostService* ComponentHost();
  [[nodiscard]] static ILoggerConfiguratorService* LoggerConfigurator();
  [[nodiscard]] static ILocalizationService* Localization() { return Property<ILocalizationService>(); }
  [[nodiscard]] static ILocalizationService* Locale() { return Localization(); }
  [[nodiscard]] static IInputService* Input() { return Property<IInputService>(); }
  [[nodiscard]] static IAudioService* Audio() { return Property<IAudioService>(); }
  [[nodiscard]] static IAssetsService* Assets() { return Property<IAssetsService>(); }
  [[nodiscard]] static IAdvertsService* Adverts() { return Property<IAdvertsService>(); }
  [[nodiscard]] static IRemoteConfigHandler* RemoteConfigHandler();

  // Forwards a back request to the UI service when one is installed.
  static void RequestBack();

  static engine::Event<>& WillInitialize();
  static engine::Event<>& InitializationSucceeded();
  static engine::Event<>& InitializationFailed();
  static engine::Event<>& WillDeinitialize();
  static engine::Event<>& Deinitialized();

  // Forgets every service, the configuration and the set-up, as at process start (tests and
  // hosts that run several engines one after another).
  static void ResetStaticState();

 private:
  template <typename T>
  static T* Property() {
    return static_cast<T*>(Initializer().FacadeProperty(typeid(T)));
  }
  static CoreInitializer& Initializer();
};

// Registers the framework's load hooks on `engine`: after the code loads the device locale is
// read; before the first scene the application paths are cached; after it the main thread is
// recorded and the facade is touched.
void InstallLoadHooks(engine::Engine& engine);

}  // namespace framework
