/*
 * Runs a component-based world frame by frame and carries its objects from creation to teardown.
 * Creation records objects in an id table and an ordered vector; waking calls Awake, then
 * OnEnable, and queues Start for the next start pass. Step then drives the hook lists, the
 * scheduler, the destroy queue and a pending scene load in a fixed order. Hooks may create,
 * disable or destroy objects while a loop runs, so loops over them keep ids and look them up
 * again, or walk by index. Destroyed objects leave empty places in the vector until CompactObjects
 * closes them.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>
#include <exception>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/core/type_name.hpp"
#include "engine/core/transform.hpp"
#include "engine/storage/memory_settings_store.hpp"

namespace engine {

std::atomic<Engine*> Engine::current_{nullptr};

Engine::Engine(EngineOptions options)
    : random_(options.randomSeed),
      settings_(options.settings ? std::move(options.settings) : std::make_unique<MemorySettingsStore>()),
      paths_(std::move(options.paths)),
      batchMode_(options.batchMode),
      inEditor_(options.inEditor),
      packageIdentifier_(std::move(options.packageIdentifier)),
      version_(std::move(options.version)),
      productName_(std::move(options.productName)),
      isPlaying_(options.isPlaying) {
  // The exchange succeeds only while no engine is installed, and only the installed engine makes
  // its table the live one. Where assertions are compiled out, a second engine leaves the first
  // one in place.
  Engine* expected = nullptr;
  const bool installed = current_.compare_exchange_strong(expected, this);
  assert(installed && "only one engine may be live at a time");
  if (installed) ObjectTable::SetLive(&table_);
  input_.SetScreenSize(options.screenWidth, options.screenHeight);
  // Scene 0 must exist before anything else because activeScene_ starts at 0. Objects created
  // before the first scene load land in it and so survive later loads.
  scenes_.push_back({"", true});
}

Engine::~Engine() {
  // Tear down without hooks: the application is gone, so objects are simply released.
  for (auto& object : objects_) {
    if (!object) continue;
    // Ids leave the table before the objects are freed, so a lookup made from a destructor finds
    // nothing.
    for (auto& component : object->components_) table_.Remove(component->Id());
    table_.Remove(object->Id());
  }
  objects_.clear();
  // The exchange needs a variable it can overwrite on failure, hence the copy of this. It fails
  // for an engine that was never installed, which then leaves the live one untouched.
  Engine* self = this;
  if (current_.compare_exchange_strong(self, nullptr)) ObjectTable::SetLive(nullptr);
}

// Requires a live engine. Code that may run without one should ask CurrentOrNull instead.
Engine& Engine::Current() {
  Engine* engine = CurrentOrNull();
  assert(engine && "no engine is live");
  return *engine;
}

// Hooks of one point run in the order they were added. One added after Start has returned is not
// run, since a second Start is ignored.
void Engine::AddStartupHook(StartupHook when, std::function<void()> hook) {
  startupHooks_.emplace_back(when, std::move(hook));
}

void Engine::Start(std::string_view firstScene) {
  if (started_) {
    Debug::LogWarning("Engine: Start called twice; ignored");
    return;
  }
  // Set before the hooks run, so a hook that calls Start gets the warning instead of a second
  // start-up.
  started_ = true;
  auto runHooks = [this](StartupHook when) {
    for (auto& [point, hook] : startupHooks_)
      if (point == when) hook();
  };
  runHooks(StartupHook::AfterCodeLoad);
  runHooks(StartupHook::BeforeFirstScene);
  // Until this load activeScene_ is still 0, so objects made by the two earlier groups of hooks
  // belong to the surviving scene and outlive the first scene.
  LoadSceneNow(std::string(firstScene));
  firstSceneLoaded_ = true;
  runHooks(StartupHook::AfterFirstScene);
}

void Engine::Step(float frameSeconds) {
  // Only whole frames are skipped: when a hook calls Quit, the rest of the frame in progress still
  // runs.
  if (quit_) return;
  clock_.BeginFrame(frameSeconds);
  RunStarts();
  RunFixedSteps();
  // A second pass, because fixed steps may have enabled new components; their Start has to run
  // before the Update calls below.
  RunStarts();
  updates_.ForEach([this](Component& c) { CallHook(c, "Update", [&] { c.Update(); }); });
  scheduler_.RunInvokes();
  scheduler_.ResumeAfterUpdate();
  lateUpdates_.ForEach([this](Component& c) { CallHook(c, "LateUpdate", [&] { c.LateUpdate(); }); });
  for (auto& pass : frameSystems_) pass();
  scheduler_.ResumeEndOfFrame();
  // Objects passed to Destroy during the frame kept receiving hooks until here. Clearing them
  // before the scene load means the load meets only objects that are still wanted.
  ProcessDestroys();
  ProcessSceneLoad();
  input_.EndFrame();
}

void Engine::StepFrames(int frames, float frameSeconds) {
  for (int i = 0; i < frames && !quit_; ++i) Step(frameSeconds);
}

void Engine::StepSeconds(float seconds, float frameSeconds) {
  // Only whole frames run, so the end may be overshot by part of a frame. If each frame adds 0.25
  // s, a request for 0.6 s takes three frames. A shortfall within 1e-7 counts as reached, which
  // keeps a tiny rounding error from costing an extra frame.
  const double end = clock_.UnscaledTime() + static_cast<double>(seconds);
  while (!quit_ && static_cast<double>(clock_.UnscaledTime()) + 1e-7 < end) Step(frameSeconds);
}

void Engine::RunFixedSteps() {
  // A frame may run no fixed step or several, depending on the clock. Within each step the order
  // matters: systems see what FixedUpdate changed, and resumed routines see the systems' results.
  while (clock_.BeginFixedStep()) {
    fixedUpdates_.ForEach([this](Component& c) { CallHook(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
    for (auto& system : fixedSystems_) system();
    scheduler_.ResumeAfterFixedStep();
    clock_.EndFixedStep();
  }
}

void Engine::RunStarts() {
  // In execution order, then creation order. Start may queue further components; they run in
  // a following batch of the same pass.
  while (!startQueue_.empty()) {
    // Each queued component is looked up once; destroyed ones sort last and are skipped.
    startBatch_.clear();
    for (ObjectId id : startQueue_) startBatch_.push_back({static_cast<Component*>(table_.Get(id)), id});
    // Emptied before any Start runs, so that components queued by a Start collect for the next
    // round of the outer loop.
    startQueue_.clear();
    // Entries given as (order, serial) of (0, 7), (-5, 9), (0, 3) come out as (-5, 9), (0, 3), (0,
    // 7). Two destroyed entries compare as equal, which the sort needs for a consistent ordering.
    std::sort(startBatch_.begin(), startBatch_.end(), [](const PendingStart& a, const PendingStart& b) {
      const Component* first = a.component;
      const Component* second = b.component;
      if (!first || !second) return first != nullptr && second == nullptr;
      if (first->executionOrder_ != second->executionOrder_) return first->executionOrder_ < second->executionOrder_;
      return first->serial_ < second->serial_;
    });
    for (const PendingStart& pending : startBatch_) {
      auto* component = static_cast<Component*>(table_.Get(pending.id));
      if (!component) continue;
      // Cleared even when the component is skipped below. One that was disabled before its turn
      // can then be queued again by EnableComponent the next time it is enabled.
      component->startQueued_ = false;
      if (component->started_ || !component->live_) continue;
      // Set before the call, so a component that disables and re-enables itself inside Start is
      // not queued a second time.
      component->started_ = true;
      CallHook(*component, "Start", [&] { component->Start(); });
    }
    startBatch_.clear();
  }
}

void Engine::AddFixedStepSystem(std::function<void()> step) { fixedSystems_.push_back(std::move(step)); }

void Engine::AddFrameSystem(std::function<void()> pass) { frameSystems_.push_back(std::move(pass)); }

void Engine::SetPaused(bool paused) {
  Broadcast([paused](Component& c) { c.OnApplicationPause(paused); }, "OnApplicationPause");
}

void Engine::SetFocus(bool focused) {
  Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); }, "OnApplicationFocus");
}

void Engine::Quit() {
  if (quit_) return;
  Broadcast([](Component& c) { c.OnApplicationQuit(); }, "OnApplicationQuit");
  // Walks by index because OnDestroy hooks may create objects, which are appended and reached by
  // the same loop. Destroying a root takes its children along, so children are passed over.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] && !objects_[i]->GetTransform().Parent()) DestroyObjectNow(*objects_[i]);
  CompactObjects();
  quit_ = true;
}

// One dispatch point for application-wide notifications, in object creation order.
void Engine::Broadcast(const std::function<void(Component&)>& call, const char* hook) {
  // Ids are gathered first because a hook may destroy components or add new ones; destroyed ones
  // fail the lookup and new ones are not called. The test is awoken_, not live_, so disabled
  // components are told too.
  std::vector<ObjectId> ids;
  for (auto& object : objects_)
    if (object)
      for (auto& component : object->components_)
        if (component->awoken_) ids.push_back(component->Id());
  for (ObjectId id : ids)
    if (auto* component = static_cast<Component*>(table_.Get(id))) CallHook(*component, hook, [&] { call(*component); });
}

void Engine::LogHookFailure(const Component& component, const char* hook, const char* what) {
  std::string text = "Exception in " + TypeName(component) + "." + hook + " on \"" + component.Name() + "\"";
  // The text is null when something other than a std::exception was thrown; the message then ends
  // after the object's name.
  if (what) text += std::string(": ") + what;
  Debug::LogError(text);
}

// --- objects -------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* object = owned.get();
  object->name_ = std::move(name);
  object->kind_ = Object::Kind::GameObject;
  object->id_ = table_.Add(object);
  object->scene_ = activeScene_;
  // The index must match the object's place in objects_, since teardown uses it to empty that
  // place without a search.
  object->objectIndex_ = static_cast<std::uint32_t>(objects_.size());
  objects_.push_back(std::move(owned));
  auto transform = std::make_unique<Transform>();
  Transform* rawTransform = transform.get();
  transform->gameObject_ = object;
  transform->transform_ = rawTransform;
  transform->serial_ = nextSerial_++;
  transform->kind_ = Object::Kind::Transform;
  transform->typeId_ = detail::ComponentTypeIdOf<Transform>();
  transform->id_ = table_.Add(transform.get());
  // Marked as woken by hand, so WakeComponent never calls Awake on a transform.
  transform->awoken_ = true;
  object->components_.push_back(std::move(transform));
  object->transform_ = rawTransform;
  // Inside a construction the object joins the innermost open group and stays asleep until that
  // group closes.
  if (!constructions_.empty()) {
    constructions_.back().push_back(object);
    object->underConstruction_ = true;
  }
  if (parent) rawTransform->SetParent(parent, false);
  return object;
}

void Engine::AttachComponent(GameObject& object, std::unique_ptr<Component> component, unsigned hookMask, int order) {
  Component* raw = component.get();
  raw->gameObject_ = &object;
  raw->transform_ = object.transform_;
  raw->hookMask_ = hookMask;
  // Join and Leave follow attachment, whether or not the component is enabled, while Add and
  // Remove follow its live state. Each Join here is matched by a Leave in Forget, so the mask must
  // not change in between.
  if (hookMask & detail::kHookUpdate) updates_.Join();
  if (hookMask & detail::kHookFixedUpdate) fixedUpdates_.Join();
  if (hookMask & detail::kHookLateUpdate) lateUpdates_.Join();
  raw->executionOrder_ = order;
  raw->serial_ = nextSerial_++;
  raw->id_ = table_.Add(raw);
  object.components_.push_back(std::move(component));
  // On an active object that is already built, Awake and OnEnable run before this call returns.
  // Otherwise the closing construction or a later activation wakes the component.
  if (!object.underConstruction_ && object.activeInHierarchy_) WakeComponent(*raw);
}

Engine::Construction::Construction(Engine& engine) : engine_(engine) { engine_.constructions_.emplace_back(); }

Engine::Construction::~Construction() {
  // The group is taken off the stack before any hook runs, so objects created by those hooks join
  // the enclosing group, or wake at once if there is none. A nested construction wakes its own
  // objects when it closes, without waiting for the outer one.
  std::vector<GameObject*> built = std::move(engine_.constructions_.back());
  engine_.constructions_.pop_back();
  std::vector<ObjectId> ids;
  ids.reserve(built.size());
  // Every flag is cleared before the first wake, so a hook that adds a component to another object
  // of the group gets it woken normally. Ids replace the pointers because a hook may destroy other
  // members of the group.
  for (GameObject* object : built) {
    object->underConstruction_ = false;
    ids.push_back(object->Id());
  }
  for (ObjectId id : ids)
    if (auto* object = static_cast<GameObject*>(engine_.table_.Get(id)); object && object->activeInHierarchy_)
      engine_.Wake(*object);
}

void Engine::Wake(GameObject& object) {
  // By index: a creation hook may add components to its own object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    // A hook may have deactivated the object; its remaining components then wait for the next
    // activation.
    if (!object.activeInHierarchy_) return;
    WakeComponent(*object.components_[i]);
  }
}

void Engine::WakeComponent(Component& component) {
  // A component on its way out that is already disabled must not come back to life. One that has
  // not been woken yet passes this test and still gets its Awake.
  if (component.IsDestroyRequested() && component.awoken_ && !component.live_) return;
  const ObjectId id = component.Id();
  if (!component.awoken_) {
    component.awoken_ = true;
    CallHook(component, "Awake", [&] { component.Awake(); });
    // Awake may have destroyed the component, so the saved id is checked before the component is
    // touched again.
    if (!table_.Get(id)) return;
  }
  // The state is read afresh because Awake can change it. If Awake toggled enabled_, the component
  // may be live already, and enabling it again would put it on the hook lists twice.
  if (component.enabled_ && !component.live_ && component.gameObject_->activeInHierarchy_) EnableComponent(component);
}

// Does not check live_ itself, so callers must pass a component that is not live.
void Engine::EnableComponent(Component& component) {
  component.live_ = true;
  if (component.hookMask_ & detail::kHookUpdate) updates_.Add(&component);
  if (component.hookMask_ & detail::kHookFixedUpdate) fixedUpdates_.Add(&component);
  if (component.hookMask_ & detail::kHookLateUpdate) lateUpdates_.Add(&component);
  // The two flags allow one Start per lifetime and one queue entry at a time, even if the
  // component is switched off and on before the next start pass.
  if (!component.started_ && !component.startQueued_) {
    component.startQueued_ = true;
    startQueue_.push_back(component.Id());
  }
  // Comes last because OnEnable may disable or destroy the component, and nothing after it touches
  // the component.
  CallHook(component, "OnEnable", [&] { component.OnEnable(); });
}

void Engine::DisableComponent(Component& component) {
  // Makes repeated calls harmless: each enable is answered by at most one OnDisable, so
  // deactivation and teardown can call this for every component.
  if (!component.live_) return;
  component.live_ = false;
  RemoveFromHookLists(component);
  CallHook(component, "OnDisable", [&] { component.OnDisable(); });
}

// A component is only put on the lists of the hooks its type overrides.
void Engine::RemoveFromHookLists(Component& component) {
  if (component.hookMask_ & detail::kHookUpdate) updates_.Remove(&component);
  if (component.hookMask_ & detail::kHookFixedUpdate) fixedUpdates_.Remove(&component);
  if (component.hookMask_ & detail::kHookLateUpdate) lateUpdates_.Remove(&component);
}

// Expects enabled_ to hold its new value already and to have really changed. A component not yet
// woken is left alone here, and WakeComponent enables it later.
void Engine::OnEnabledChanged(Component& component) {
  if (component.enabled_) {
    if (component.awoken_ && component.gameObject_->activeInHierarchy_) EnableComponent(component);
  } else {
    DisableComponent(component);
  }
}

// A root counts as having an active parent, so its own flag alone decides its state.
void Engine::OnActiveChanged(GameObject& object) {
  Transform* parent = object.transform_->Parent();
  RefreshActive(object, parent ? parent->GetGameObject().activeInHierarchy_ : true);
}

// A new parent can change the effective state just as the object's own flag can, so the same
// refresh serves both.
void Engine::OnHierarchyChanged(GameObject& object) { OnActiveChanged(object); }

// The whole subtree takes its new state before any hook runs, so an object woken by an
// activation finds its active children (and their components) already active. Then the hooks run
// parent first: an object's components hear of the change before its children's do.
void Engine::RefreshActive(GameObject& object, bool parentActive) {
  MarkActive(object, parentActive);
  WakePending(object);
}

void Engine::MarkActive(GameObject& object, bool parentActive) {
  // An object whose own flag is on still turns inactive under an inactive parent. When the parent
  // comes back, the flag brings the child back too, while a child with its own flag off stays
  // inactive.
  const bool active = parentActive && object.activeSelf_;
  if (active != object.activeInHierarchy_) {
    object.activeInHierarchy_ = active;
    if (active) {
      object.wakePending_ = true;
    } else {
      // Deactivation is not deferred: OnDisable runs right here, and a wake that was still pending
      // is dropped.
      object.wakePending_ = false;
      for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        // Routines stop when the object is deactivated, but not when a single component is
        // disabled, as OnEnabledChanged does not call this. CancelInvokes is left to Forget.
        scheduler_.StopAll(component.Id());
        DisableComponent(component);
      }
    }
  }
  const ObjectId id = object.Id();
  for (std::size_t i = 0; i < object.transform_->children_.size(); ++i) {
    if (!table_.Get(id)) return;
    MarkActive(object.transform_->children_[i]->GetGameObject(), object.activeInHierarchy_);
  }
}

void Engine::WakePending(GameObject& object) {
  // Read before Wake, because a hook may free the object and the id is then the only way to find
  // out.
  const ObjectId id = object.Id();
  if (object.wakePending_) {
    // Cleared first, so an activation from inside a hook does not wake the object again.
    object.wakePending_ = false;
    // Objects still being built are woken when their construction closes.
    if (!object.underConstruction_) Wake(object);
    if (!table_.Get(id)) return;
  }
  for (std::size_t i = 0; i < object.transform_->children_.size(); ++i) {
    if (!table_.Get(id)) return;
    WakePending(object.transform_->children_[i]->GetGameObject());
  }
}

// Runs the template's factory inside the caller's construction; null (logged) without one.
GameObject* Engine::BuildTemplate(std::string_view path, Transform* parent) {
  const TemplateFactory* factory = resources_.FindTemplate(path);
  if (!factory || !*factory) {
    Debug::LogError("Resources: no template \"" + std::string(path) + "\"; nothing was created");
    return nullptr;
  }
  GameObject* root = (*factory)();
  if (!root) return nullptr;
  // Remembering the path is what lets the object be copied later, since a copy is made by building
  // the same template again.
  root->templateName_ = std::string(path);
  root->name_ += "(Clone)";
  if (parent) root->transform_->SetParent(parent, false);
  return root;
}

GameObject* Engine::Instantiate(std::string_view path, Vector3 position, Quaternion rotation, Transform* parent) {
  // Spans both the build and the placement, so Awake and OnEnable already see the final position
  // and rotation. They run as this function returns, before the caller has the result.
  Construction construction(*this);
  GameObject* root = BuildTemplate(path, parent);
  if (root) {
    root->transform_->SetPosition(position);
    root->transform_->SetRotation(rotation);
  }
  return root;
}

GameObject* Engine::Instantiate(std::string_view path, Transform* parent) {
  Construction construction(*this);
  return BuildTemplate(path, parent);
}

GameObject* Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  if (original.templateName_.empty()) {
    Debug::LogError("Instantiate: \"" + original.name_ + "\" was not made from a template and cannot be copied");
    return nullptr;
  }
  Construction construction(*this);
  GameObject* root = BuildTemplate(original.templateName_, parent);
  if (!root) return nullptr;
  // Replaces the name BuildTemplate gave. Copying "Ball(Clone)" yields "Ball(Clone)(Clone)".
  // Beyond the name and active flag nothing is taken from the original; component values are
  // whatever the factory sets.
  root->name_ = original.name_ + "(Clone)";
  root->activeSelf_ = original.activeSelf_;
  root->transform_->SetPosition(position);
  root->transform_->SetRotation(rotation);
  // activeSelf_ was written directly, so the effective state of the subtree has to be recomputed.
  // The construction is still open, so the root is not woken yet, and an inactive copy sleeps
  // until it is activated.
  OnActiveChanged(*root);
  return root;
}

void Engine::Destroy(Object* object, float delay) {
  if (!object || !table_.Get(object->Id())) return;
  if (object->IsTransform()) {
    Debug::LogError("Destroy: a transform cannot be destroyed; destroy its object instead (\"" + object->Name() + "\")");
    return;
  }
  if (delay > 0.0f) {
    const ObjectId id = object->Id();
    // Captures the id, not the pointer, because the object may be gone when the delay ends; the
    // lookup then gives null and Destroy returns at once. A delay of zero or less skips this and
    // queues for the end of the frame.
    scheduler_.Invoke(id, "", delay, 0.0f, [this, id] { Destroy(table_.Get(id)); });
    return;
  }
  // Keeps an object from being queued twice, and ignores requests for one whose teardown has
  // begun.
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  destroyQueue_.push_back(object->Id());
}

// Runs the teardown hooks before returning and frees the object, so the pointer is dead
// afterwards. Compaction also shifts places in objects_, so an index into it does not hold across
// this call.
void Engine::DestroyImmediate(Object* object) {
  if (!object || !table_.Get(object->Id())) return;
  if (object->IsGameObject()) {
    DestroyObjectNow(*static_cast<GameObject*>(object));
    CompactObjects();
  } else if (!object->IsTransform()) {
    DestroyComponentNow(*static_cast<Component*>(object));
  }
}

void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  GameObject* gameObject = object->IsGameObject() ? static_cast<GameObject*>(object)
                                                  : &static_cast<Component*>(object)->GetGameObject();
  // The whole tree is moved from its root, even when a child was passed, because a scene load
  // decides by the root's scene and takes the children along.
  Transform& root = *gameObject->GetTransform().Root();
  std::vector<Transform*> stack{&root};
  while (!stack.empty()) {
    Transform* at = stack.back();
    stack.pop_back();
    at->GetGameObject().scene_ = 0;
    for (Transform* child : at->children_) stack.push_back(child);
  }
}

void Engine::ProcessDestroys() {
  // By index and with the size read each time: OnDestroy hooks may queue more objects, and those
  // are destroyed in this same pass.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* object = table_.Get(destroyQueue_[i]);
    if (!object) continue;
    if (object->IsGameObject()) {
      DestroyObjectNow(*static_cast<GameObject*>(object));
    } else {
      DestroyComponentNow(*static_cast<Component*>(object));
    }
  }
  if (!destroyQueue_.empty()) CompactObjects();
  destroyQueue_.clear();
}

void Engine::DestroyObjectNow(GameObject& object) {
  // A hook of an object being torn down may ask to destroy it again: the first teardown wins.
  if (object.tearingDown_) return;
  // Gather the subtree first: hooks may re-parent or destroy further objects. Every object and
  // component in it reads as destroy-requested from here on, so contact and message code can
  // tell a teardown apart.
  std::vector<ObjectId> subtree;
  std::vector<Transform*> stack{object.transform_};
  while (!stack.empty()) {
    Transform* at = stack.back();
    stack.pop_back();
    GameObject& each = at->GetGameObject();
    each.tearingDown_ = true;
    each.destroyRequested_ = true;
    for (auto& component : each.components_) component->destroyRequested_ = true;
    subtree.push_back(each.Id());
    // Children are pushed in reverse so the first one is popped first. For A with children B and
    // C, where B has a child D, the order is A, B, D, C.
    for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) stack.push_back(*it);
  }
  // OnDisable runs across the whole subtree before the first OnDestroy, so each OnDestroy finds
  // its relatives already disabled. Each pass looks the ids up again because a hook may have
  // destroyed some of them.
  for (ObjectId id : subtree)
    if (auto* each = static_cast<GameObject*>(table_.Get(id)))
      for (std::size_t i = 0; i < each->components_.size(); ++i) {
        Component& component = *each->components_[i];
        scheduler_.StopAll(component.Id());
        DisableComponent(component);
      }
  for (ObjectId id : subtree)
    if (auto* each = static_cast<GameObject*>(table_.Get(id)))
      for (std::size_t i = 0; i < each->components_.size(); ++i) {
        Component& component = *each->components_[i];
        // A component that never had its Awake gets no OnDestroy either.
        if (component.awoken_ && !component.IsTransform())
          CallHook(component, "OnDestroy", [&] { component.OnDestroy(); });
      }
  // Unlinks the root from a surviving parent, which would otherwise keep a pointer to a freed
  // transform.
  object.transform_->Detach();
  for (ObjectId id : subtree) {
    auto* each = static_cast<GameObject*>(table_.Get(id));
    if (!each) continue;
    for (auto& component : each->components_) Forget(*component);
    table_.Remove(id);
    // Every live object sits at its index: places are only emptied here and closed by
    // CompactObjects, which renumbers.
    assert(each->objectIndex_ < objects_.size() && objects_[each->objectIndex_].get() == each);
    // The index is read only now, after all hooks, since a DestroyImmediate made by one of them
    // may have compacted the vector and renumbered the objects.
    objects_[each->objectIndex_].reset();
  }
}

void Engine::CompactObjects() {
  // Places A, empty, B, empty, C become A, B, C with indices 0, 1, 2. Creation order is kept,
  // which Broadcast and RootObjectsOf rely on.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    if (kept != i) objects_[kept] = std::move(objects_[i]);
    objects_[kept]->objectIndex_ = static_cast<std::uint32_t>(kept);
    ++kept;
  }
  objects_.resize(kept);
}

void Engine::DestroyComponentNow(Component& component) {
  // Stops a second teardown when the component's own OnDisable or OnDestroy asks to destroy it
  // again.
  if (component.tearingDown_) return;
  component.tearingDown_ = true;
  component.destroyRequested_ = true;
  scheduler_.StopAll(component.Id());
  DisableComponent(component);
  if (component.awoken_) CallHook(component, "OnDestroy", [&] { component.OnDestroy(); });
  Forget(component);
  auto& list = component.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  // Erasing frees the component, so this must stay the last step, after Forget has removed every
  // other reference to it.
  if (it != list.end()) list.erase(it);
}

void Engine::Forget(Component& component) {
  // Repeated although teardown has already stopped the routines, because OnDisable or OnDestroy
  // may have started new ones since.
  scheduler_.StopAll(component.Id());
  scheduler_.CancelInvokes(component.Id());
  // Only a live component is on hook lists (EnableComponent adds and sets live_, and
  // DisableComponent clears it and removes).
  if (component.live_) RemoveFromHookLists(component);
  if (component.hookMask_ & detail::kHookUpdate) updates_.Leave();
  if (component.hookMask_ & detail::kHookFixedUpdate) fixedUpdates_.Leave();
  if (component.hookMask_ & detail::kHookLateUpdate) lateUpdates_.Leave();
  table_.Remove(component.Id());
}

// --- scenes --------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  for (auto& [known, existing] : sceneBuilders_)
    if (known == name) {
      // Registering a known name again swaps its builder; the new one is used from the next load
      // of that scene.
      existing = std::move(builder);
      return;
    }
  sceneBuilders_.emplace_back(std::move(name), std::move(builder));
}

bool Engine::HasScene(std::string_view name) const {
  return std::any_of(sceneBuilders_.begin(), sceneBuilders_.end(), [&](const auto& entry) { return entry.first == name; });
}

// Only notes the request. Of several calls in one frame the last one wins, and an unknown name is
// not reported until the load is attempted.
void Engine::LoadScene(std::string_view name) {
  pendingScene_ = std::string(name);
  hasPendingScene_ = true;
}

const std::string& Engine::ActiveSceneName() const { return scenes_[static_cast<std::size_t>(activeScene_)].name; }

int Engine::CreateScene(std::string name) {
  // The handle is the position in scenes_, which never shrinks, so handles are not reused.
  // activeScene_ stays as it is, so new objects do not go here by themselves; MoveObjectToScene
  // brings them in.
  scenes_.push_back({std::move(name), true});
  return static_cast<int>(scenes_.size() - 1);
}

bool Engine::IsSceneLoaded(int scene) const {
  return scene > 0 && static_cast<std::size_t>(scene) < scenes_.size() && scenes_[static_cast<std::size_t>(scene)].loaded;
}

std::vector<GameObject*> Engine::RootObjectsOf(int scene) const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_)
    if (object && object->scene_ == scene && !object->IsDestroyRequested() && !object->transform_->Parent())
      roots.push_back(object.get());
  return roots;
}

void Engine::MoveObjectToScene(GameObject* object, int scene) {
  if (!object || !IsSceneLoaded(scene) || object->GetTransform().Parent()) {
    Debug::LogError("MoveObjectToScene needs a root object and a loaded scene; the move is ignored");
    return;
  }
  // Each object stores its own scene, so the whole subtree has to be updated and not just the
  // root.
  std::vector<Transform*> stack{&object->GetTransform()};
  while (!stack.empty()) {
    Transform* at = stack.back();
    stack.pop_back();
    at->GetGameObject().scene_ = scene;
    for (Transform* child : at->children_) stack.push_back(child);
  }
}

const std::string& Engine::SceneNameOf(int scene) const {
  // Gives the returned reference something lasting to point at for scene 0 and for handles out of
  // range. An unloaded scene still reports its name.
  static const std::string kNone;
  if (scene <= 0 || static_cast<std::size_t>(scene) >= scenes_.size()) return kNone;
  return scenes_[static_cast<std::size_t>(scene)].name;
}

void Engine::ProcessSceneLoad() {
  if (!hasPendingScene_) return;
  // Cleared before the load, so a LoadScene call made while loading sets it again and is handled
  // at the end of the next frame.
  hasPendingScene_ = false;
  LoadSceneNow(std::move(pendingScene_));
}

void Engine::LoadSceneNow(const std::string& name) {
  auto builder = std::find_if(sceneBuilders_.begin(), sceneBuilders_.end(),
                              [&](const auto& entry) { return entry.first == name; });
  // Checked before anything is destroyed, so an unknown name leaves the current scene running.
  if (builder == sceneBuilders_.end()) {
    Debug::LogError("Scene \"" + name + "\" is not registered; the load is ignored");
    return;
  }
  // Destroy every object of the outgoing scene; survivors (scene 0) stay.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* object = objects_[i].get();
    if (object && object->scene_ != 0 && !object->transform_->Parent()) DestroyObjectNow(*object);
  }
  CompactObjects();
  // Starts at 1 because the survivors' record is not part of the exchange. Scenes made with
  // CreateScene are unloaded here as well.
  for (std::size_t i = 1; i < scenes_.size(); ++i) scenes_[i].loaded = false;
  // Every load gets a new record and handle, even for a name loaded before, so old handles keep
  // reading as unloaded.
  scenes_.push_back({name, true});
  activeScene_ = static_cast<int>(scenes_.size() - 1);
  {
    // The inner block closes the construction before the event is raised: listeners find the
    // active objects woken, while Start hooks still wait for the next start pass.
    Construction construction(*this);
    // Runs a copy, because the builder may register scenes, which can replace or move the stored
    // function while it is executing.
    SceneBuilder build = builder->second;
    build();
  }
  sceneLoaded.Raise(name);
}

}  // namespace engine
