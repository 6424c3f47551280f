#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Base of all behaviour attached to scene objects. The engine calls the hooks below at fixed
// moments; each has an empty default.
//
// Life cycle: Awake when the object is first active (at once for a component added to an
// active object outside a construction; after the whole template or scene is built inside
// one), then OnEnable while enabled; Start once, before the first update, for active and
// enabled components; then FixedUpdate per physics step, Update per frame and LateUpdate after
// the frame's updates; OnDisable when switched off; OnDestroy at the end of the frame in which
// destruction was asked. Components with a lower `kExecutionOrder` (a static constexpr int a
// class may declare) run their hooks first; equal orders run in creation order.
class Component : public Object {
 public:
  [[nodiscard]] engine::GameObject& GetGameObject() const { return *gameObject_; }
  [[nodiscard]] engine::Transform& GetTransform() const { return *transform_; }
  [[nodiscard]] const std::string& Name() const override;

  // The enabled flag; a disabled component gets no updates but keeps its routines.
  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  [[nodiscard]] bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

  // Routines. Starting one runs it at once up to its first wait; starting a name that is
  // running stops the old routine first. Routines stop when the object is switched off or
  // destroyed. An object that is not active cannot start routines (logged).
  RoutineHandle StartRoutine(std::string_view name, Routine routine);
  RoutineHandle StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }
  void StopRoutine(std::string_view name);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  [[nodiscard]] bool IsRoutineRunning(std::string_view name) const;

  // Delayed calls by name, in scaled game time. Without a callable, the message registered
  // under `name` is called with an empty argument.
  void Invoke(std::string_view name, float seconds);
  void Invoke(std::string_view name, float seconds, std::function<void()> call);
  void InvokeRepeating(std::string_view name, float seconds, float repeatRate);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking(std::string_view name) const;
  [[nodiscard]] bool IsInvoking() const;

  // Methods callable by name (messages, native callbacks, delayed calls).
  void RegisterMessage(std::string name, std::function<void(std::string_view)> handler);
  [[nodiscard]] bool HasMessage(std::string_view name) const;
  // Calls the method registered as `name`; false when there is none.
  bool CallMessage(std::string_view name, std::string_view argument);

  [[nodiscard]] int ExecutionOrder() const { return executionOrder_; }
  // The detail::HookBits of the hooks its type overrides (engine use).
  [[nodiscard]] unsigned HookMask() const { return hookMask_; }
  [[nodiscard]] std::uint64_t Serial() const { return serial_; }
  // The id of its class (detail::ComponentTypeIdOf), fixed when it was added (engine use).
  static constexpr std::uint32_t kNoTypeId = 0xffffffffu;
  [[nodiscard]] std::uint32_t TypeId() const { return typeId_; }

 private:
  friend class Engine;
  friend class GameObject;

  // What the frame reads (hook walks, contact delivery, type checks) lies first, next to the id;
  // the hook mask fills the base's tail padding.
  unsigned hookMask_ = 0;
  engine::GameObject* gameObject_ = nullptr;
  engine::Transform* transform_ = nullptr;  // its object's, kept here: read on every physics step
  std::uint64_t serial_ = 0;
  std::uint32_t typeId_ = kNoTypeId;
  int executionOrder_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  std::vector<std::pair<std::string, std::function<void(std::string_view)>>> messages_;
};

namespace detail {
enum HookBits : unsigned {
  kHookUpdate = 1,
  kHookFixedUpdate = 2,
  kHookLateUpdate = 4,
  kHookTriggerEnter = 8,
  kHookTriggerStay = 16,
  kHookTriggerExit = 32,
  kHookCollisionEnter = 64,
  kHookCollisionStay = 128,
  kHookCollisionExit = 256,
};

// Which per-frame and contact hooks a component type overrides, so the engine lists and calls
// only those.
template <typename T>
constexpr unsigned HookMaskOf() {
  unsigned mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
  using TriggerHook = void (Component::*)(Collider&);
  using CollisionHook = void (Component::*)(const Collision&);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>) mask |= kHookTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>) mask |= kHookTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>) mask |= kHookTriggerExit;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>) mask |= kHookCollisionEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>) mask |= kHookCollisionStay;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>) mask |= kHookCollisionExit;
  return mask;
}

template <typename T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}
}  // namespace detail

}  // namespace engine
