#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_id.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Clock;

// One running routine chain: the top routine a component started and the innermost routine
// that is suspended on a wait.
struct RoutineEntry {
  Routine top;
  std::coroutine_handle<> leaf;
  ObjectId owner;
  std::string name;
  std::uint32_t serial = 0;  // 0 while the slot is free
  std::uint32_t slot = 0;
  WaitKind wait = WaitKind::None;
  double until = 0.0;
  std::function<bool()> predicate;
  RoutineHandle other;
  std::int64_t waitFrame = 0;
  std::int64_t waitStep = 0;
  std::uint64_t waitPhase = 0;
  bool executing = false;
  bool finished = false;
  bool stopRequested = false;
  bool failed = false;
};

// Runs routines and delayed calls. Slots are reused, so starting and stopping allocates only
// the coroutine frame itself once the tables have grown.
class Scheduler {
 public:
  explicit Scheduler(const Clock& clock);
  ~Scheduler();

  RoutineHandle Start(ObjectId owner, std::string_view name, Routine routine);
  void Stop(ObjectId owner, std::string_view name);
  void Stop(RoutineHandle handle);
  void StopAll(ObjectId owner);
  [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
  [[nodiscard]] bool IsRunning(ObjectId owner, std::string_view name) const;
  [[nodiscard]] std::size_t RunningCount() const;

  // Frame phases.
  void ResumeAfterUpdate();
  void ResumeEndOfFrame();
  void ResumeAfterFixedStep();

  void Invoke(ObjectId owner, std::string_view name, float delay, float repeatRate, std::function<void()> call);
  void CancelInvoke(ObjectId owner, std::string_view name);
  void CancelInvokes(ObjectId owner);
  [[nodiscard]] bool IsInvoking(ObjectId owner, std::string_view name) const;
  [[nodiscard]] bool IsInvoking(ObjectId owner) const;
  void RunInvokes();

  // Called by the waits: the entry that is running now.
  void SetWait(RoutineEntry& entry, WaitKind kind, double until, std::function<bool()> predicate, RoutineHandle other);
  [[nodiscard]] const Clock& GetClock() const { return clock_; }

 private:
  struct InvokeEntry {
    ObjectId owner;
    std::string name;
    std::function<void()> call;
    double due = 0.0;
    float repeatRate = 0.0f;
    std::int64_t setFrame = 0;
    std::uint32_t serial = 0;
    bool live = false;
  };

  template <typename Match>
  void CancelInvokesWhere(Match&& match);
  void Resume(RoutineEntry& entry);
  void Release(RoutineEntry& entry);
  [[nodiscard]] bool FrameWaitOver(RoutineEntry& entry) const;

  const Clock& clock_;
  std::deque<RoutineEntry> entries_;
  // entries_[i] by index without the deque's arithmetic (its elements never move).
  std::vector<RoutineEntry*> entryAt_;
  std::vector<std::uint32_t> freeEntries_;
  std::deque<InvokeEntry> invokes_;
  std::vector<std::uint32_t> freeInvokes_;
  // Slots below these have been handed out at least once; the walks stop there.
  std::size_t usedRoutineSlots_ = 0;
  std::size_t usedInvokeSlots_ = 0;
  std::uint32_t nextSerial_ = 1;
  std::uint64_t phase_ = 0;
};

}  // namespace engine
