#include "engine/core/routine.hpp"

#include <exception>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// Reused coroutine frames in size classes of 64 bytes up to 4 KiB; larger frames go straight to
// the heap. Freed blocks form an intrusive list per class. Routines run on the main thread only.
// Under AddressSanitizer every frame goes to the heap, so a use after free is still caught.
class FramePool {
 public:
  static constexpr std::size_t kGranule = 64;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr std::size_t kClasses = 0;
#else
  static constexpr std::size_t kClasses = 64;
#endif
  static constexpr std::size_t kSeededClasses = 16;  // frames up to 1 KiB
  static constexpr int kSeedBlocks = 16;

  static FramePool& Instance() {
    static FramePool pool;
    return pool;
  }

  // A few blocks of each small class up front: the classes are shared by every routine of a
  // similar size, so a routine that reserved no frames of its own (or one more than reserved)
  // takes one of these rather than allocating during play. About 140 KiB, made once per process.
  FramePool() {
    for (std::size_t index = 0; index < kSeededClasses && index < kClasses; ++index)
      for (int i = 0; i < kSeedBlocks; ++i) Give(::operator new((index + 1) * kGranule), (index + 1) * kGranule);
  }

  void* Take(std::size_t size) {
    const std::size_t index = ClassOf(size);
    if (index >= kClasses) return ::operator new(size);
    if (Block* block = free_[index]) {
      free_[index] = block->next;
      return block;
    }
    return ::operator new((index + 1) * kGranule);
  }

  void Give(void* frame, std::size_t size) noexcept {
    const std::size_t index = ClassOf(size);
    if (index >= kClasses) {
      ::operator delete(frame);
      return;
    }
    auto* block = static_cast<Block*>(frame);
    block->next = free_[index];
    free_[index] = block;
  }

 private:
  struct Block {
    Block* next;
  };
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

  Block* free_[kClasses > 0 ? kClasses : 1] = {};
};

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return FramePool::Instance().Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  FramePool::Instance().Give(frame, size);
}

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
