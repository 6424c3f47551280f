/*
 * Forwards a component's routines and delayed calls to the current engine's scheduler, keyed by
 * the component's id, and keeps its table of methods callable by name. A delayed call without a
 * callable joins the two: when due, it finds the component again by id and goes through
 * CallMessage. The component must be attached to an object first, as its name and activity are
 * read through gameObject_.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the engine is told, so that IsActiveAndEnabled already reflects the new flag during
  // the notification.
  enabled_ = enabled;
  Engine::Current().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
  // Only the object's activity counts; a disabled component may still start routines.
  if (!gameObject_->ActiveInHierarchy()) {
    Debug::LogWarning("Routine \"" + std::string(name) + "\" couldn't be started because the object \"" + Name() +
                      "\" is not active");
    return {};
  }
  return Engine::Current().GetScheduler().Start(Id(), name, std::move(routine));
}

void Component::StopRoutine(std::string_view name) { Engine::Current().GetScheduler().Stop(Id(), name); }

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().GetScheduler().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().GetScheduler().StopAll(Id()); }

bool Component::IsRoutineRunning(std::string_view name) const {
  return Engine::Current().GetScheduler().IsRunning(Id(), name);
}

void Component::Invoke(std::string_view name, float seconds) {
  if (!HasMessage(name)) {
    Debug::LogWarning("Invoke: \"" + Name() + "\" has no method \"" + std::string(name) + "\"");
    return;
  }
  // The delayed call holds the id and its own copy of the name: by the time it is due the
  // component may be gone, and so may the text behind the view.
  const ObjectId self = Id();
  std::string method(name);
  Engine::Current().GetScheduler().Invoke(self, name, seconds, 0.0f, [self, method] {
    if (auto* component = static_cast<Component*>(LookUpObject(self))) component->CallMessage(method, {});
  });
}

// The name needs no registered message here; it is the key that CancelInvoke and IsInvoking use.
void Component::Invoke(std::string_view name, float seconds, std::function<void()> call) {
  Engine::Current().GetScheduler().Invoke(Id(), name, seconds, 0.0f, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float seconds, float repeatRate) {
  if (!HasMessage(name)) {
    Debug::LogWarning("InvokeRepeating: \"" + Name() + "\" has no method \"" + std::string(name) + "\"");
    return;
  }
  const ObjectId self = Id();
  std::string method(name);
  // The component is looked up on each repeat; when the lookup gives null, that call does nothing.
  Engine::Current().GetScheduler().Invoke(self, name, seconds, repeatRate, [self, method] {
    if (auto* component = static_cast<Component*>(LookUpObject(self))) component->CallMessage(method, {});
  });
}

void Component::CancelInvoke(std::string_view name) { Engine::Current().GetScheduler().CancelInvoke(Id(), name); }

void Component::CancelInvoke() { Engine::Current().GetScheduler().CancelInvokes(Id()); }

bool Component::IsInvoking(std::string_view name) const {
  return Engine::Current().GetScheduler().IsInvoking(Id(), name);
}

bool Component::IsInvoking() const { return Engine::Current().GetScheduler().IsInvoking(Id()); }

void Component::RegisterMessage(std::string name, std::function<void(std::string_view)> handler) {
  for (auto& [known, existing] : messages_)
    if (known == name) {
      // Replaced in place, so a name has at most one entry and the first match in CallMessage is
      // the only one.
      existing = std::move(handler);
      return;
    }
  messages_.emplace_back(std::move(name), std::move(handler));
}

bool Component::HasMessage(std::string_view name) const {
  for (const auto& entry : messages_)
    if (entry.first == name) return true;
  return false;
}

bool Component::CallMessage(std::string_view name, std::string_view argument) {
  for (auto& [known, handler] : messages_) {
    if (known != name) continue;
    // A copy: the handler may register further messages while it runs.
    auto call = handler;
    try {
      call(argument);
    } catch (const std::exception& error) {
      Debug::LogError("Exception in message \"" + known + "\" on \"" + Name() + "\": " + error.what());
    }
    // True means a handler was found, even when it threw. Exceptions not derived from
    // std::exception pass through to the caller.
    return true;
  }
  return false;
}

}  // namespace engine
