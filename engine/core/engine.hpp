#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/hook_list.hpp"
#include "engine/core/input.hpp"
#include "engine/core/layer_names.hpp"
#include "engine/core/object_table.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/random_source.hpp"
#include "engine/math/vector3.hpp"
#include "engine/storage/settings_store.hpp"

namespace engine {

struct EngineOptions {
  std::unique_ptr<SettingsStore> settings;  // an in-memory store when empty
  ApplicationPaths paths;
  std::uint64_t randomSeed = 0;
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool batchMode = true;  // no window: the headless player and tests
  bool inEditor = false;  // runs inside the editor (editor-only behaviour such as mouse emulation)
  std::string packageIdentifier = "com.example.overtake";  // the application's store identifier
  std::string version = "1.0.0";       // the build's version text
  std::string productName = "overtake";  // the product name shown to players
  bool isPlaying = true;               // false: the editor's edit mode (nothing runs the game)
};

// A part of the engine that lives beside the object table (physics world, audio mixer, ...).
// Modules are created on first use with the engine and destroyed after every object.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
};

// Builds the objects of a scene; the engine runs it inside a construction.
using SceneBuilder = std::function<void()>;

// The engine instance: owns every scene object, the clock, routines, scenes, resources, input
// and the settings store, and runs the frame loop. One engine is live at a time; the static
// facades (Time, Input, Settings, Random, GameObject::Create, ...) act on it.
//
// A frame: start pending components; physics steps as many as game time asks (FixedUpdate,
// the step systems, routines waiting for the step); Update; delayed calls; routines; LateUpdate;
// end-of-frame routines; destruction; a pending scene load; input edges roll over.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull() { return current_.load(std::memory_order_acquire); }

  // Host.
  void AddStartupHook(StartupHook when, std::function<void()> hook);
  // Runs the start-up hooks and loads the first scene at once.
  void Start(std::string_view firstScene);
  void Step(float frameSeconds = 1.0f / 60.0f);
  void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
  // Steps frames until `seconds` of unscaled time have passed.
  void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);
  void SetPaused(bool paused);
  void SetFocus(bool focused);
  // Tells every component the application quits, then destroys every object.
  void Quit();
  [[nodiscard]] bool HasQuit() const { return quit_; }

  // Services.
  [[nodiscard]] Clock& GetClock() { return clock_; }
  [[nodiscard]] Scheduler& GetScheduler() { return scheduler_; }
  [[nodiscard]] Resources& GetResources() { return resources_; }
  [[nodiscard]] InputState& GetInput() { return input_; }
  [[nodiscard]] SettingsStore& GetSettings() { return *settings_; }
  [[nodiscard]] RandomSource& GetRandom() { return random_; }
  [[nodiscard]] LayerNames& GetLayers() { return layers_; }
  [[nodiscard]] const ApplicationPaths& GetPaths() const { return paths_; }
  [[nodiscard]] bool IsBatchMode() const { return batchMode_; }
  [[nodiscard]] bool IsEditor() const { return inEditor_; }
  [[nodiscard]] const std::string& PackageIdentifier() const { return packageIdentifier_; }
  [[nodiscard]] const std::string& Version() const { return version_; }
  [[nodiscard]] const std::string& ProductName() const { return productName_; }
  [[nodiscard]] bool IsPlaying() const { return isPlaying_; }
  // The global audio volume in [0, 1] that scales every voice (state only: nothing is heard).
  [[nodiscard]] float AudioVolume() const { return audioVolume_; }
  void SetAudioVolume(float volume) { audioVolume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume); }

  // Work run after the FixedUpdate calls of every physics step (the physics world).
  void AddFixedStepSystem(std::function<void()> step);
  // Work run once per frame after the LateUpdate calls, before the end-of-frame routines (the
  // immediate-mode GUI pass).
  void AddFrameSystem(std::function<void()> pass);

  // The module of type T (constructed as T(Engine&) on first use).
  template <typename T>
  T& GetModule() {
    static_assert(std::is_base_of_v<EngineModule, T>, "modules derive from EngineModule");
    const std::type_info& key = typeid(T);
    // The type's own record first, by address (the usual case, and no name comparison), then
    // by equality for a copy of it that another library may hold.
    for (auto& [type, module] : modules_)
      if (type == &key) return *static_cast<T*>(module.get());
    for (auto& [type, module] : modules_)
      if (*type == key) return *static_cast<T*>(module.get());
    auto owned = std::make_unique<T>(*this);
    T& module = *owned;
    modules_.emplace_back(&key, std::move(owned));
    return module;
  }

  // Scenes.
  void RegisterScene(std::string name, SceneBuilder builder);
  [[nodiscard]] bool HasScene(std::string_view name) const;
  // Replaces the loaded scene at the end of the frame; survivors stay.
  void LoadScene(std::string_view name);
  [[nodiscard]] const std::string& ActiveSceneName() const;
  // Creates an empty scene named `name` beside the loaded one and returns its handle. Like the
  // loaded scene it is unloaded, its objects destroyed, by the next scene load.
  int CreateScene(std::string name);
  // True while the scene of that handle is loaded (the survivors' scene, 0, never is).
  [[nodiscard]] bool IsSceneLoaded(int scene) const;
  // The live objects of the scene without a parent, in creation order.
  [[nodiscard]] std::vector<GameObject*> RootObjectsOf(int scene) const;
  // Moves a root object, with its children, into a loaded scene; anything else is refused
  // (logged).
  void MoveObjectToScene(GameObject* object, int scene);
  // Raised after a scene was built and its objects were created, with the scene's name.
  Event<const std::string&> sceneLoaded{"sceneLoaded"};

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent);
  // Builds the template at `path`; null (logged) when there is none.
  GameObject* Instantiate(std::string_view path, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  // Copies an object by building its template again, with the original's name and active flag.
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Destroys at the end of the frame (or after `delay` seconds of game time).
  void Destroy(Object* object, float delay = 0.0f);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(Object* object);
  [[nodiscard]] Object* Find(ObjectId id) const { return table_.Get(id); }
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  [[nodiscard]] std::size_t LiveObjectCount() const { return table_.LiveCount(); }
  // See ObjectTable::Changes: what was found by id, and objects' component lists, hold while it stays.
  [[nodiscard]] std::uint64_t ObjectChanges() const { return table_.Changes(); }

  // Groups creations so that creation hooks run once everything inside is built.
  class Construction {
   public:
    explicit Construction(Engine& engine);
    ~Construction();
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;

   private:
    Engine& engine_;
  };

  // Calls a hook of `component`; an exception that escapes it is logged with the component's
  // type, the hook and the object, and the caller carries on. Modules dispatch through it.
  template <typename Call>
  void CallHook(Component& component, const char* hook, Call&& call) {
    try {
      call();
    } catch (const std::exception& error) {
      LogHookFailure(component, hook, error.what());
    } catch (...) {
      LogHookFailure(component, hook, nullptr);
    }
  }

  // Used by GameObject and Component.
  void AttachComponent(GameObject& object, std::unique_ptr<Component> component, unsigned hookMask, int order);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnHierarchyChanged(GameObject& object);
  [[nodiscard]] const std::string& SceneNameOf(int scene) const;

 private:
  struct SceneRecord {
    std::string name;
    bool loaded = false;
  };
  // A component of the start pass being run, looked up once for sorting; the id tells whether a
  // Start run before it destroyed it.
  struct PendingStart {
    Component* component = nullptr;
    ObjectId id;
  };

  void RunStarts();
  void RunFixedSteps();
  void ProcessDestroys();
  void ProcessSceneLoad();
  void LoadSceneNow(const std::string& name);
  void Wake(GameObject& object);
  void WakeComponent(Component& component);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void RemoveFromHookLists(Component& component);
  void RefreshActive(GameObject& object, bool parentActive);
  void MarkActive(GameObject& object, bool parentActive);
  void WakePending(GameObject& object);
  void DestroyObjectNow(GameObject& object);
  // Drops the emptied places of destroyed objects, keeping the order and each object's index.
  void CompactObjects();
  void DestroyComponentNow(Component& component);
  void Forget(Component& component);
  void Broadcast(const std::function<void(Component&)>& call, const char* hook);
  static void LogHookFailure(const Component& component, const char* hook, const char* what);
  GameObject* BuildTemplate(std::string_view path, Transform* parent);

  static std::atomic<Engine*> current_;

  Clock clock_;
  Scheduler scheduler_{clock_};
  Resources resources_;
  InputState input_;
  LayerNames layers_;
  RandomSource random_;
  std::unique_ptr<SettingsStore> settings_;
  ApplicationPaths paths_;
  bool batchMode_ = true;
  bool inEditor_ = false;
  std::string packageIdentifier_;
  std::string version_;
  std::string productName_;
  bool isPlaying_ = true;
  float audioVolume_ = 1.0f;

  std::vector<std::pair<const std::type_info*, std::unique_ptr<EngineModule>>> modules_;  // outlive the objects
  ObjectTable table_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::uint64_t nextSerial_ = 1;
  HookList updates_;
  HookList fixedUpdates_;
  HookList lateUpdates_;
  std::vector<ObjectId> startQueue_;
  std::vector<PendingStart> startBatch_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<std::function<void()>> fixedSystems_;
  std::vector<std::function<void()>> frameSystems_;
  std::vector<std::vector<GameObject*>> constructions_;

  std::vector<std::pair<StartupHook, std::function<void()>>> startupHooks_;
  std::vector<std::pair<std::string, SceneBuilder>> sceneBuilders_;
  std::vector<SceneRecord> scenes_;  // [0] holds the objects that survive scene loads
  int activeScene_ = 0;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  bool started_ = false;
  bool firstSceneLoaded_ = false;
  bool quit_ = false;
};

}  // namespace engine
