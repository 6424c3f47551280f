#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineEntry;

// A resumable routine: a C++20 coroutine that a component starts by name and the engine resumes
// at the points its waits name. Write one as a member function returning `Routine` that uses
// `co_await` on the waits below; validate every `Ref` again after each wait.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle self) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineEntry* entry = nullptr;          // the running chain this frame belongs to
    std::coroutine_handle<> continuation;   // the routine that awaits this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames come from a pool of reused blocks, so restarting a routine allocates nothing once
    // a frame of its size has been freed before.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
  [[nodiscard]] bool Done() const { return !handle_ || handle_.done(); }
  [[nodiscard]] Handle GetHandle() const { return handle_; }

  // Awaiting a routine runs it nested: it starts at once and the awaiting routine resumes
  // when it finishes.
  bool await_ready() const noexcept { return Done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identity of a started routine; reads as finished once it has ended or was stopped.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t serial = 0;
  [[nodiscard]] bool IsNull() const { return serial == 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind : std::uint8_t {
  None,
  NextFrame,
  EndOfFrame,
  NextFixedStep,
  GameSeconds,
  RealSeconds,
  Until,
  While,
  Routine,
};

namespace detail {
// Records what the chain of `handle` waits for; the scheduler resumes it when the wait is over.
void SetWait(Routine::Handle handle, WaitKind kind, double until = 0.0,
             std::function<bool()> predicate = nullptr, RoutineHandle other = {});

template <WaitKind Kind>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { SetWait(handle, Kind); }
  void await_resume() const noexcept {}
};
double WaitTargetGame(float seconds);
double WaitTargetReal(float seconds);
}  // namespace detail

// Resumes after the next frame's updates.
struct NextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
// Resumes at the end of the current frame, after every after-update call.
struct EndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};
// Resumes after the next physics step and its contacts.
struct NextFixedStep : detail::SimpleWait<WaitKind::NextFixedStep> {};

// Resumes once `seconds` of scaled game time have passed (frozen while the time scale is 0).
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const {
    detail::SetWait(handle, WaitKind::GameSeconds, detail::WaitTargetGame(seconds));
  }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of real (unscaled) time have passed.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const {
    detail::SetWait(handle, WaitKind::RealSeconds, detail::WaitTargetReal(seconds));
  }
  void await_resume() const noexcept {}
};

// Resumes on the first frame (after the updates) on which `predicate` is true.
//
// GCC 12 miscompiles a WaitUntil or WaitWhile made inside the co_await expression when its
// predicate holds values with storage of their own (a std::string captured by value): the copy
// in the routine frame is freed as if it were on the heap. Name the wait first, which is sound:
//   engine::WaitUntil wait{[name] { return Ready(name); }};
//   co_await wait;
// Predicates that capture only pointers and plain values (`[this]`) are safe either way.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { detail::SetWait(handle, WaitKind::Until, 0.0, std::move(predicate)); }
  void await_resume() const noexcept {}
};

// Resumes on the first frame (after the updates) on which `predicate` is false.
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { detail::SetWait(handle, WaitKind::While, 0.0, std::move(predicate)); }
  void await_resume() const noexcept {}
};

// Resumes once another started routine has finished or was stopped.
struct WaitForRoutine {
  RoutineHandle other;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle handle) const {
    detail::SetWait(handle, WaitKind::Routine, 0.0, nullptr, other);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
