/*
 * Runs coroutines and delayed calls for owner objects out of two tables of reusable slots. Start
 * runs a routine at once up to its first wait; SetWait writes that wait into the routine's entry,
 * and one of three phase walks resumes it when the wait is over. Resume runs the body and Release
 * frees the slot, putting that off while the body is still on the stack. Serials from one shared
 * counter tell successive users of a slot apart. The waits compare against the clock's frame and
 * step counters, so these must advance between walks for anything to resume.
 */
#include "engine/core/scheduler.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"

namespace engine {

namespace {
// Slots made up front, each with room for a name, and room in the free lists for every slot: a
// scene's routines and delayed calls then start and end without allocating. More slots are made
// when needed.
constexpr std::size_t kRoutineSlots = 256;
constexpr std::size_t kInvokeSlots = 64;
constexpr std::size_t kNameRoom = 48;

// Keeps the free list's capacity at or above the slot count, so handing a slot back never
// allocates. Doubling avoids a reallocation for each slot added.
void KeepRoomToFree(std::vector<std::uint32_t>& free, std::size_t slots) {
  if (free.capacity() < slots) free.reserve(std::max(slots, free.capacity() * 2));
}

// Makes `count` free slots; the free list hands them out in index order, as if each were
// appended when first needed.
template <typename Entry>
void MakeFreeSlots(std::deque<Entry>& slots, std::vector<std::uint32_t>& free, std::size_t count) {
  // The indices pushed below start at 0, so `slots` must be empty on entry.
  for (std::size_t i = 0; i < count; ++i) slots.emplace_back().name.reserve(kNameRoom);
  KeepRoomToFree(free, slots.size());
  for (std::size_t i = count; i > 0; --i) free.push_back(static_cast<std::uint32_t>(i - 1));
}
}  // namespace

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
  MakeFreeSlots(entries_, freeEntries_, kRoutineSlots);
  entryAt_.reserve(entries_.size());
  for (RoutineEntry& entry : entries_) entryAt_.push_back(&entry);
  MakeFreeSlots(invokes_, freeInvokes_, kInvokeSlots);
}

Scheduler::~Scheduler() {
  // Destroys the frames while every member still exists; left to member destruction, they would
  // outlive the free lists and the delayed calls.
  for (RoutineEntry& entry : entries_) entry.top = Routine();
}

RoutineHandle Scheduler::Start(ObjectId owner, std::string_view name, Routine routine) {
  if (!routine.Valid()) return {};
  // A named start replaces the owner's routine of that name, while unnamed ones run side by side.
  // A routine restarting itself is only marked here and keeps its slot until it suspends, so the
  // new one gets another.
  if (!name.empty()) Stop(owner, name);
  std::uint32_t slot;
  if (!freeEntries_.empty()) {
    slot = freeEntries_.back();
    freeEntries_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back().name.reserve(kNameRoom);
    entryAt_.push_back(&entries_.back());
    KeepRoomToFree(freeEntries_, entries_.size());
  }
  usedRoutineSlots_ = std::max<std::size_t>(usedRoutineSlots_, slot + 1);
  RoutineEntry& entry = *entryAt_[slot];
  entry.slot = slot;
  entry.serial = nextSerial_++;
  entry.owner = owner;
  entry.name.assign(name);
  entry.wait = WaitKind::None;
  // Release leaves these flags as they were, and an old stopRequested would make Resume free the
  // new routine after its first run.
  entry.finished = entry.stopRequested = entry.failed = false;
  entry.top = std::move(routine);
  entry.top.GetHandle().promise().entry = &entry;
  entry.leaf = entry.top.GetHandle();
  // Copied before Resume, because a routine that finishes without waiting is released there and
  // its serial zeroed; the returned handle then reads as finished.
  const RoutineHandle handle{slot, entry.serial};
  Resume(entry);
  return handle;
}

void Scheduler::Resume(RoutineEntry& entry) {
  // The old wait is cleared before the body runs, since the body records its next one through
  // SetWait and clearing afterwards would erase it.
  entry.wait = WaitKind::None;
  entry.predicate = nullptr;
  entry.executing = true;
  entry.leaf.resume();
  entry.executing = false;
  if (entry.finished || entry.stopRequested) Release(entry);
}

void Scheduler::Release(RoutineEntry& entry) {
  // A free slot has serial 0, so a second release cannot put it on the free list twice.
  if (entry.serial == 0) return;
  if (entry.executing) {
    entry.stopRequested = true;
    return;
  }
  // Zeroed before the frames go, so that a Stop made by a destructor in them passes this entry
  // over. The slot is offered for reuse only once it is fully cleared.
  entry.serial = 0;
  entry.top = Routine();  // destroys the whole chain: nested frames belong to their parents
  entry.leaf = {};
  entry.predicate = nullptr;
  entry.name.clear();
  freeEntries_.push_back(entry.slot);
}

void Scheduler::Stop(ObjectId owner, std::string_view name) {
  // Releases every match, not just the first; an empty name matches all of the owner's unnamed
  // routines.
  for (std::size_t i = 0; i < usedRoutineSlots_; ++i)
    if (RoutineEntry& entry = *entryAt_[i]; entry.serial != 0 && entry.owner == owner && entry.name == name) Release(entry);
}

void Scheduler::Stop(RoutineHandle handle) {
  if (handle.IsNull() || handle.slot >= entries_.size()) return;
  RoutineEntry& entry = *entryAt_[handle.slot];
  // A handle to slot 3 with serial 7 does nothing once the slot is free (serial 0) or reused
  // under, say, serial 9.
  if (entry.serial == handle.serial) Release(entry);
}

void Scheduler::StopAll(ObjectId owner) {
  for (std::size_t i = 0; i < usedRoutineSlots_; ++i)
    if (RoutineEntry& entry = *entryAt_[i]; entry.serial != 0 && entry.owner == owner) Release(entry);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  if (handle.IsNull() || handle.slot >= entries_.size()) return false;
  const RoutineEntry& entry = *entryAt_[handle.slot];
  return entry.serial == handle.serial && !entry.finished && !entry.stopRequested;
}

bool Scheduler::IsRunning(ObjectId owner, std::string_view name) const {
  for (std::size_t i = 0; i < usedRoutineSlots_; ++i) {
    const RoutineEntry& entry = *entryAt_[i];
    if (entry.serial != 0 && !entry.stopRequested && !entry.finished && entry.owner == owner && entry.name == name)
      return true;
  }
  return false;
}

// Still counts a routine that was told to stop while executing, although IsRunning already denies
// it.
std::size_t Scheduler::RunningCount() const { return entries_.size() - freeEntries_.size(); }

void Scheduler::SetWait(RoutineEntry& entry, WaitKind kind, double until, std::function<bool()> predicate,
                        RoutineHandle other) {
  entry.wait = kind;
  entry.until = until;
  entry.predicate = std::move(predicate);
  entry.other = other;
  entry.waitFrame = clock_.FrameCount();
  entry.waitStep = clock_.FixedStepCount();
  entry.waitPhase = phase_;
}

bool Scheduler::FrameWaitOver(RoutineEntry& entry) const {
  // A wait set in frame 10 is first tested in frame 11, even for zero seconds. EndOfFrame and
  // NextFixedStep fall to the default below, as their own walks handle them.
  if (entry.waitFrame >= clock_.FrameCount()) return false;  // every frame wait lasts a frame
  switch (entry.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameSeconds: return clock_.TimePrecise() >= entry.until;
    case WaitKind::RealSeconds: return clock_.RealtimePrecise() >= entry.until;
    case WaitKind::Until: return entry.predicate && entry.predicate();
    case WaitKind::While: return !entry.predicate || !entry.predicate();
    case WaitKind::Routine: return !IsRunning(entry.other);
    default: return false;
  }
}

// Each phase walks the slots present when it starts; routines started meanwhile have waits set
// in this phase and are left for a later one.
void Scheduler::ResumeAfterUpdate() {
  ++phase_;
  for (std::size_t i = 0, count = usedRoutineSlots_; i < count; ++i) {
    RoutineEntry& entry = *entryAt_[i];
    if (entry.serial == 0 || entry.executing || entry.stopRequested) continue;
    // Checked before the wait, whatever its kind, so no predicate is called for an owner that is
    // gone.
    if (LookUpObject(entry.owner) == nullptr) {
      Release(entry);
      continue;
    }
    if (FrameWaitOver(entry)) Resume(entry);
  }
}

void Scheduler::ResumeEndOfFrame() {
  // A wait set earlier in this frame must end now, so phases are compared, not frames. If a wait
  // was set in phase 41, this walk as phase 42 resumes it; should the routine wait for the end of
  // frame again, that wait carries 42 and is left for a later walk.
  const std::uint64_t phase = ++phase_;
  for (std::size_t i = 0, count = usedRoutineSlots_; i < count; ++i) {
    RoutineEntry& entry = *entryAt_[i];
    if (entry.serial == 0 || entry.executing || entry.wait != WaitKind::EndOfFrame || entry.waitPhase >= phase)
      continue;
    if (LookUpObject(entry.owner) == nullptr) {
      Release(entry);
      continue;
    }
    Resume(entry);
  }
}

void Scheduler::ResumeAfterFixedStep() {
  ++phase_;
  for (std::size_t i = 0, count = usedRoutineSlots_; i < count; ++i) {
    RoutineEntry& entry = *entryAt_[i];
    // A wait set at step count 7 is over once the count reads 8, however many frames that takes.
    if (entry.serial == 0 || entry.executing || entry.wait != WaitKind::NextFixedStep ||
        entry.waitStep >= clock_.FixedStepCount())
      continue;
    if (LookUpObject(entry.owner) == nullptr) {
      Release(entry);
      continue;
    }
    Resume(entry);
  }
}

// Adds a call without replacing one of the same name. A negative delay counts as 0, and a
// repeatRate of 0 or less means the call runs once.
void Scheduler::Invoke(ObjectId owner, std::string_view name, float delay, float repeatRate,
                       std::function<void()> call) {
  std::uint32_t slot;
  if (!freeInvokes_.empty()) {
    slot = freeInvokes_.back();
    freeInvokes_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(invokes_.size());
    invokes_.emplace_back().name.reserve(kNameRoom);
    KeepRoomToFree(freeInvokes_, invokes_.size());
  }
  usedInvokeSlots_ = std::max<std::size_t>(usedInvokeSlots_, slot + 1);
  InvokeEntry& entry = invokes_[slot];
  entry.owner = owner;
  entry.name.assign(name);
  entry.call = std::move(call);
  entry.due = clock_.TimePrecise() + (delay > 0.0f ? delay : 0.0f);
  entry.repeatRate = repeatRate;
  entry.setFrame = clock_.FrameCount();
  entry.serial = nextSerial_++;
  entry.live = true;
}

void Scheduler::CancelInvoke(ObjectId owner, std::string_view name) {
  CancelInvokesWhere([&](const InvokeEntry& entry) { return entry.owner == owner && entry.name == name; });
}

void Scheduler::CancelInvokes(ObjectId owner) {
  CancelInvokesWhere([&](const InvokeEntry& entry) { return entry.owner == owner; });
}

template <typename Match>
void Scheduler::CancelInvokesWhere(Match&& match) {
  for (std::size_t i = 0; i < usedInvokeSlots_; ++i) {
    InvokeEntry& entry = invokes_[i];
    // Testing `live` keeps a slot that is already free from entering the free list again.
    if (entry.live && match(entry)) {
      entry.live = false;
      entry.call = nullptr;
      freeInvokes_.push_back(static_cast<std::uint32_t>(i));
    }
  }
}

bool Scheduler::IsInvoking(ObjectId owner, std::string_view name) const {
  for (std::size_t i = 0; i < usedInvokeSlots_; ++i) {
    const InvokeEntry& entry = invokes_[i];
    if (entry.live && entry.owner == owner && entry.name == name) return true;
  }
  return false;
}

bool Scheduler::IsInvoking(ObjectId owner) const {
  for (std::size_t i = 0; i < usedInvokeSlots_; ++i) {
    const InvokeEntry& entry = invokes_[i];
    if (entry.live && entry.owner == owner) return true;
  }
  return false;
}

namespace {
// Stops exceptions here, so one failing call does not keep the others that are due from running.
void RunGuarded(const std::function<void()>& call, const std::string& name) {
  try {
    call();
  } catch (const std::exception& error) {
    Debug::LogError("Exception in delayed call \"" + name + "\": " + error.what());
  } catch (...) {
    Debug::LogError("Exception in delayed call \"" + name + "\"");
  }
}
}  // namespace

void Scheduler::RunInvokes() {
  for (std::size_t i = 0, count = usedInvokeSlots_; i < count; ++i) {
    InvokeEntry& entry = invokes_[i];
    // The setFrame test holds back a call set during this walk, even with no delay, until a later
    // frame.
    if (!entry.live || entry.setFrame >= clock_.FrameCount() || clock_.TimePrecise() < entry.due) continue;
    const bool ownerAlive = LookUpObject(entry.owner) != nullptr;
    if (ownerAlive && entry.repeatRate > 0.0f) {
      // The call may cancel or re-arm this very entry, so it runs from a local and goes back
      // only if the slot still holds the same invoke.
      entry.due += entry.repeatRate;
      // The free list hands back the latest freed slot first, so a call that cancels and re-arms
      // itself can land in this same slot; `live` alone would not show the change.
      const std::uint32_t serial = entry.serial;
      std::function<void()> call = std::move(entry.call);
      RunGuarded(call, entry.name);
      if (entry.live && entry.serial == serial && !entry.call) entry.call = std::move(call);
      continue;
    }
    // The slot is freed before the call runs, so the call may invoke itself anew and reuse it, and
    // IsInvoking no longer counts it. If the owner is gone, the call is dropped without running.
    std::function<void()> call = std::move(entry.call);
    entry.live = false;
    entry.call = nullptr;
    freeInvokes_.push_back(static_cast<std::uint32_t>(i));
    if (ownerAlive && call) RunGuarded(call, entry.name);
  }
}

}  // namespace engine
