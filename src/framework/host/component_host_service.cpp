#include "src/framework/host/component_host_service.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "src/framework/diagnostics/framework_exception.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace framework {

void HostComponent::Update() {
  if (!events_->frameUpdate.Empty()) events_->frameUpdate.Raise();
  ThreadUtility::InvokeAwaitingCallbacks();
}

void HostComponent::LateUpdate() {
  if (!events_->lateFrameUpdate.Empty()) events_->lateFrameUpdate.Raise();
}

void HostComponent::OnApplicationPause(bool paused) { events_->applicationPause.Raise(paused); }
void HostComponent::OnApplicationFocus(bool focused) { events_->applicationFocus.Raise(focused); }
void HostComponent::OnApplicationQuit() { events_->applicationQuit.Raise(); }
void HostComponent::OnDisable() { events_->disable.Raise(); }

ComponentHostService::ComponentHostService() : events_(std::make_shared<HostEvents>()) {
  ThreadUtility::InvokeAwaitingCallbacks();
}

ComponentHostService::~ComponentHostService() = default;

void ComponentHostService::InitializeService() {
  if (engine::Engine::CurrentOrNull() == nullptr) throw InvalidOperationException("The component host needs a running engine.");
  engine::GameObject* host = engine::GameObject::Create("ComponentHost");
  behaviour_ = host->AddComponent<HostComponent>(events_);
  engine::Engine::Current().DontDestroyOnLoad(host);
}

void ComponentHostService::DeinitializeService() {
  if (engine::Engine::CurrentOrNull() == nullptr) return;
  if (HostComponent* behaviour = behaviour_.Get()) {
    behaviour->StopAllRoutines();
    callbackRoutinesMap_.clear();
    engine::Engine::Current().Destroy(&behaviour->GetGameObject());
  }
  // Gone for new routines at once, though the object goes at the end of the frame.
  behaviour_.Reset();
}

engine::RoutineHandle ComponentHostService::StartRoutine(engine::Routine routine) {
  HostComponent* behaviour = engine::Engine::CurrentOrNull() != nullptr ? behaviour_.Get() : nullptr;
  if (behaviour == nullptr) return {};
  return behaviour->StartRoutine(std::move(routine));
}

engine::RoutineHandle ComponentHostService::StartRoutine(engine::Routine routine, RoutineCompletion callback) {
  HostComponent* behaviour = engine::Engine::CurrentOrNull() != nullptr ? behaviour_.Get() : nullptr;
  if (behaviour == nullptr) return {};
  auto state = std::make_shared<HostRoutineState>();
  state->completion = std::move(callback);
  const engine::RoutineHandle wrapper = behaviour->StartRoutine(HostRoutine(std::move(routine), state));
  state->handle = wrapper;
  if (state->finished) {
    // The routine ended at once, before its handle was known: complete now.
    if (state->completion) state->completion(wrapper);
    return wrapper;
  }
  if (!wrapper.IsNull()) callbackRoutinesMap_[wrapper] = state;
  return wrapper;
}

engine::Routine ComponentHostService::HostRoutine(engine::Routine routine, std::shared_ptr<HostRoutineState> state) {
  std::weak_ptr<int> alive = alive_;
  // Run nested, so the completion follows in the same frame the routine ends in.
  co_await routine;
  state->finished = true;
  if (alive.expired() || state->handle.IsNull()) co_return;
  RoutineCompletion completion = state->completion;
  if (completion) completion(state->handle);
  if (!alive.expired()) callbackRoutinesMap_.erase(state->handle);
}

void ComponentHostService::StopRoutine(engine::RoutineHandle routine) {
  HostComponent* behaviour = engine::Engine::CurrentOrNull() != nullptr ? behaviour_.Get() : nullptr;
  if (behaviour == nullptr || routine.IsNull()) return;
  // Stopping a wrapper stops the routine it runs as well, so its completion never runs.
  behaviour->StopRoutine(routine);
  callbackRoutinesMap_.erase(routine);
}

engine::Routine ComponentHostService::WaitRoutine(float time, bool realtime) {
  if (time <= 0.0f) {
    co_await engine::NextFrame{};
    co_return;
  }
  auto frame = [realtime] {
    const engine::Clock& clock = engine::Engine::Current().GetClock();
    return static_cast<double>(realtime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
  };
  // A hair of slack, so that a steady frame reaches 1 on the ceil(time / frame)-th frame.
  constexpr double kDone = 1.0 - 1e-9;
  double fraction = frame() / time;
  co_await engine::NextFrame{};
  while (fraction < kDone) {
    fraction += frame() / time;
    co_await engine::NextFrame{};
  }
}

void ComponentHostService::Schedule(const HostCallback& callback, float time, bool realtime) {
  if (!callback) return;
  std::weak_ptr<int> alive = alive_;
  // The wait always lasts into a later frame, so its completion never runs before the entry is
  // written; a wait that cannot start (no host) leaves its entry until it is cancelled.
  invokeAfterCallbackMap_[callback] = StartRoutine(WaitRoutine(time, realtime), [this, alive, callback](engine::RoutineHandle) {
    if (alive.expired()) return;
    invokeAfterCallbackMap_.erase(callback);
    (*callback)();
  });
}

void ComponentHostService::InvokeAfterRealtime(const HostCallback& callback, float time) { Schedule(callback, time, true); }
void ComponentHostService::InvokeAfter(const HostCallback& callback, float time) { Schedule(callback, time, false); }

void ComponentHostService::CancelInvokeAfter(const HostCallback& callback) {
  auto found = invokeAfterCallbackMap_.find(callback);
  if (found == invokeAfterCallbackMap_.end()) {
    Log::Warning("Could not find delegate. Impossible to cancel invokation.");
    return;
  }
  const engine::RoutineHandle wait = found->second;
  invokeAfterCallbackMap_.erase(found);
  StopRoutine(wait);
}

}  // namespace framework
