/*
 * Keeps the facade's process-wide state in one static object and forwards the service work to a
 * CoreInitializer. Most operations go through Initializer(), which first runs the one-time set-up:
 * load the configuration, then start the services if the configuration asks for it. Core adds what
 * the initializer does not know about: the public events, the "Core" scene and the shutdown flags.
 * The load hooks at the end touch the facade once the first scene is up.
 */
#include "src/framework/core/core.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/consent/privacy_policy_view.hpp"
#include "src/framework/core/services_facade_config_node.hpp"
#include "src/framework/host/component_host_service.hpp"
#include "src/framework/io/application.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/logging/logger_configurator_service.hpp"
#include "src/framework/metadata/system_locale_provider.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace framework {

namespace {

struct CoreState {
  CoreState() {
    // Whatever the services use while they are released at exit must outlive this state.
    engine::Log::Instance();
    (void)Log::Instance();
  }

  std::unique_ptr<CoreInitializer> initializer;
  // Set before the set-up work begins, so it also reads true while that work is still running.
  bool setUpDone = false;
  // Set by ShutDown and cleared only by ResetStaticState.
  bool isShuttingDown = false;
  bool isDeinitializing = false;
  // The "Core" scene and the engine it belongs to.
  int coreScene = -1;
  // Only compared with the running engine. A scene handle means nothing in another engine, so the
  // two are stored together.
  const engine::Engine* coreSceneEngine = nullptr;
  engine::Event<> willInitialize{"Core.WillInitialize"};
  engine::Event<> initializationSucceeded{"Core.InitializationSucceeded"};
  engine::Event<> initializationFailed{"Core.InitializationFailed"};
  engine::Event<> willDeinitialize{"Core.WillDeinitialize"};
  engine::Event<> deinitialized{"Core.Deinitialized"};
};

CoreState& State() {
  static CoreState state;
  return state;
}

// The listed types become the facade slots. A typed property whose interface is not listed here
// would read as null even with the service running.
CoreInitializer::Options CoreOptions() {
  CoreInitializer::Options options;
  options.coreClassName = Core::kFullName;
  options.serviceBase = typeid(ICoreService);
  options.facadeProperties = {typeid(IDataService),          typeid(IPluginsService),  typeid(IActivityService),
                              typeid(IStoreService),         typeid(IStateService),    typeid(IUIService),
                              typeid(IComponentHostService), typeid(ILoggerConfiguratorService),
                              typeid(ILocalizationService),  typeid(IInputService),    typeid(IAudioService),
                              typeid(IAssetsService),        typeid(IAdvertsService)};
  return options;
}

CoreInitializer& RawInitializer() {
  CoreState& state = State();
  if (!state.initializer) state.initializer = std::make_unique<CoreInitializer>(CoreOptions());
  return *state.initializer;
}

}  // namespace

CoreInitializer& Core::Initializer() {
  EnsureStarted();
  return RawInitializer();
}

// The flag goes up first because Initialize below comes back here through Initializer(); without
// it the two would call each other without end.
void Core::EnsureStarted() {
  CoreState& state = State();
  if (state.setUpDone) return;
  state.setUpDone = true;
  CoreInitializer& initializer = RawInitializer();
  initializer.InitializeLocalConfig();
  auto facadeNode = initializer.Config()->GetDeserializedPropertyTree<ServicesFacadeConfigNode>(ServicesFacadeConfigNode::kKey);
  if (facadeNode->initializeCoreAutomatically) Initialize();
}

bool Core::IsSetUp() { return State().setUpDone; }

// This first line may itself start the services when the facade was untouched. The nested call
// then raises WillInitialize, and this one finds the core initialised or initialising and only
// attaches its callback.
void Core::Initialize(std::function<void(bool)> callback) {
  CoreInitializer& initializer = Initializer();
  if (initializer.IsInitialized()) {
    if (callback) callback(true);
    return;
  }
  if (initializer.IsInitializing()) {
    // Joins the running start-up; its events are raised once, by the call that began it.
    initializer.Initialize(std::move(callback));
    return;
  }
  CoreState& state = State();
  state.willInitialize.Raise();
  initializer.InitializeLocalConfig();
  // The public event comes before the caller's callback, so subscribers have already reacted when
  // the callback runs.
  initializer.Initialize([callback = std::move(callback)](bool result) {
    CoreState& current = State();
    if (result) {
      current.initializationSucceeded.Raise();
    } else {
      current.initializationFailed.Raise();
    }
    if (callback) callback(result);
  });
}

namespace {

// The "Core" scene when it exists and is loaded in the running engine, else -1.
int LoadedCoreScene() {
  const CoreState& state = State();
  engine::Engine* host = engine::Engine::CurrentOrNull();
  if (host == nullptr || host != state.coreSceneEngine || !host->IsSceneLoaded(state.coreScene)) return -1;
  return state.coreScene;
}

}  // namespace

// Reuses the stored handle only while it is loaded in the current engine. After a scene load has
// unloaded it, the next call creates a new scene and stores that.
int Core::Scene() {
  engine::Engine* host = engine::Engine::CurrentOrNull();
  if (host == nullptr) return -1;
  if (const int scene = LoadedCoreScene(); scene >= 0) return scene;
  CoreState& state = State();
  state.coreScene = host->CreateScene("Core");
  state.coreSceneEngine = host;
  return state.coreScene;
}

void Core::Deinitialize(std::function<void()> callback) {
  CoreState& state = State();
  CoreInitializer& initializer = Initializer();
  // Raised before the flag is set and before anything is torn down, so handlers can still use the
  // services and the scene objects.
  state.willDeinitialize.Raise();
  state.isDeinitializing = true;
  // Asks for the loaded scene instead of calling Scene(), which would create one just to empty it.
  // Its objects are destroyed before the services stop.
  if (const int scene = LoadedCoreScene(); scene >= 0) {
    engine::Engine& host = engine::Engine::Current();
    for (engine::GameObject* root : host.RootObjectsOf(scene)) host.Destroy(root);
  }
  initializer.Deinitialize(false, [callback = std::move(callback)] {
    CoreState& current = State();
    current.isDeinitializing = false;
    current.deinitialized.Raise();
    if (callback) callback();
  });
}

// Unlike Deinitialize, this raises no WillDeinitialize, leaves the "Core" scene alone and lets the
// caller choose whether the service instances are dropped.
void Core::ShutDown(bool clearServiceInstances, std::function<void()> callback) {
  CoreState& state = State();
  state.isShuttingDown = true;
  Initializer().Deinitialize(clearServiceInstances, [callback = std::move(callback)] {
    State().deinitialized.Raise();
    if (callback) callback();
  });
}

// These queries go through Initializer() and so can trigger the set-up; the two flags below are
// read straight from the state.
bool Core::IsInitialized() { return Initializer().IsInitialized(); }
bool Core::IsInitializing() { return Initializer().IsInitializing(); }
bool Core::IsShuttingDown() { return State().isShuttingDown; }
bool Core::IsDeinitializing() { return State().isDeinitializing; }
std::shared_ptr<framework::Config> Core::Config() { return Initializer().Config(); }
IComponentHostService* Core::ComponentHost() { return Property<IComponentHostService>(); }
ILoggerConfiguratorService* Core::LoggerConfigurator() { return Property<ILoggerConfiguratorService>(); }
IRemoteConfigHandler* Core::RemoteConfigHandler() { return Initializer().RemoteConfigHandler(); }

void Core::RequestBack() {
  if (IUIService* ui = UI()) ui->RequestBack();
}

// The events are reached without running the set-up, so a subscriber can attach in time for the
// first WillInitialize.
engine::Event<>& Core::WillInitialize() { return State().willInitialize; }
engine::Event<>& Core::InitializationSucceeded() { return State().initializationSucceeded; }
engine::Event<>& Core::InitializationFailed() { return State().initializationFailed; }
engine::Event<>& Core::WillDeinitialize() { return State().willDeinitialize; }
engine::Event<>& Core::Deinitialized() { return State().deinitialized; }

void Core::ResetStaticState() {
  CoreState& state = State();
  state.initializer.reset();
  state.setUpDone = false;
  state.isShuttingDown = false;
  state.isDeinitializing = false;
  state.coreScene = -1;
  state.coreSceneEngine = nullptr;
  state.willInitialize.Clear();
  state.initializationSucceeded.Clear();
  state.initializationFailed.Clear();
  state.willDeinitialize.Clear();
  state.deinitialized.Clear();
  PrivacyPolicyView::ResetPending();
  // InitializeLocalConfig put the configuration in this cache; left there, it would outlive the
  // initializer dropped above.
  ConfigTools::ResetConfigCache();
}

void InstallLoadHooks(engine::Engine& engine) {
  engine.AddStartupHook(engine::StartupHook::AfterCodeLoad, [] { SystemLocaleProvider::Initialize(); });
  engine.AddStartupHook(engine::StartupHook::BeforeFirstScene, [] { Application::CacheRuntimeValues(); });
  engine.AddStartupHook(engine::StartupHook::AfterFirstScene, [] {
    // Recorded before the facade is touched, since the touch may start services right here.
    ThreadUtility::SetMainThreadId();
    Core::EnsureStarted();
  });
}

}  // namespace framework
