#include "engine/core/routine.hpp"

#include <exception>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
  promise_type& promise = self.promise();
  RoutineEntry* entry = promise.entry;
  if (promise.continuation && entry && !entry->failed) {
    entry->leaf = promise.continuation;
    return promise.continuation;
  }
  if (entry && !promise.continuation) entry->finished = true;
  if (entry && entry->failed) entry->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
  }
  std::string name = entry && !entry->name.empty() ? entry->name : "(unnamed)";
  Debug::LogError("Exception in routine \"" + name + "\": " + what + "; the routine ends");
  if (entry) entry->failed = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineEntry* entry = parent.promise().entry;
  handle_.promise().entry = entry;
  handle_.promise().continuation = parent;
  if (entry) entry->leaf = handle_;
  return handle_;
}

namespace detail {

void SetWait(Routine::Handle handle, WaitKind kind, double until, std::function<bool()> predicate, RoutineHandle other) {
  RoutineEntry* entry = handle.promise().entry;
  if (!entry) return;
  entry->leaf = handle;
  Engine::Current().GetScheduler().SetWait(*entry, kind, until, std::move(predicate), other);
}

double WaitTargetGame(float seconds) { return Engine::Current().GetClock().TimePrecise() + seconds; }

double WaitTargetReal(float seconds) { return Engine::Current().GetClock().RealtimePrecise() + seconds; }

}  // namespace detail

bool WaitForRoutine::await_ready() const noexcept {
  Engine* engine = Engine::CurrentOrNull();
  return !engine || !engine->GetScheduler().IsRunning(other);
}

}  // namespace engine
