#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace framework {

// The error a task ends with when every source of its result was dropped unanswered.
class BrokenTaskError : public std::runtime_error {
 public:
  BrokenTaskError() : std::runtime_error("The task's result was never set.") {}
};

namespace task_detail {

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
struct State {
  std::optional<Stored<T>> value;
  std::exception_ptr error;
  std::vector<std::function<void()>> continuations;
  std::vector<std::coroutine_handle<>> waiters;
  int sources = 0;

  [[nodiscard]] bool Done() const { return value.has_value() || error != nullptr; }

  void Finish() {
    auto handles = std::move(waiters);
    auto calls = std::move(continuations);
    waiters.clear();
    continuations.clear();
    for (auto& call : calls) call();
    for (auto handle : handles) handle.resume();
  }
};

}  // namespace task_detail

template <typename T>
class TaskSource;

// The eventual result of an asynchronous operation, completed on the main thread. A task is
// either awaited from a coroutine returning a task (`co_await task`) or observed with `Then`.
// A coroutine that returns a `Task` starts at once and runs until its first wait. Main thread
// only: no locking.
template <typename T>
class Task {
 public:
  using State = task_detail::State<T>;

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // A task already completed with `value`.
  template <typename U = T>
    requires(!std::is_void_v<U>)
  static Task FromResult(U value) {
    auto state = std::make_shared<State>();
    state->value.emplace(std::move(value));
    return Task(std::move(state));
  }
  template <typename U = T>
    requires std::is_void_v<U>
  static Task Completed() {
    auto state = std::make_shared<State>();
    state->value.emplace();
    return Task(std::move(state));
  }

  [[nodiscard]] bool Valid() const { return state_ != nullptr; }
  [[nodiscard]] bool IsCompleted() const { return state_ && state_->Done(); }
  [[nodiscard]] bool IsFaulted() const { return state_ && state_->error != nullptr; }

  // The result; rethrows the task's error. Only valid once completed.
  decltype(auto) Result() const {
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
  }

  // Runs `continuation` when the task completes (at once when it already has).
  void Then(std::function<void(const Task&)> continuation) const {
    if (state_->Done()) {
      continuation(*this);
      return;
    }
    Task self = *this;
    state_->continuations.push_back([self, continuation = std::move(continuation)] { continuation(self); });
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->Done(); }
    void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
    T await_resume() const {
      if (state->error) std::rethrow_exception(state->error);
      if constexpr (!std::is_void_v<T>) return *state->value;
    }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

  struct PromiseBase {
    std::shared_ptr<State> state = std::make_shared<State>();
    Task get_return_object() { return Task(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
      state->error = std::current_exception();
      state->Finish();
    }
  };
  struct ValuePromise : PromiseBase {
    template <typename U>
    void return_value(U&& value) {
      this->state->value.emplace(std::forward<U>(value));
      this->state->Finish();
    }
  };
  struct VoidPromise : PromiseBase {
    void return_void() {
      this->state->value.emplace();
      this->state->Finish();
    }
  };
  using promise_type = std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise>;

 private:
  std::shared_ptr<State> state_;
};

// The writing side of a task: whoever answers holds a source and sets the result once. When
// the last copy of a source is dropped without an answer the task ends with
// `BrokenTaskError`, so nothing waits forever on an answer that cannot come.
template <typename T>
class TaskSource {
 public:
  using State = task_detail::State<T>;

  TaskSource() : state_(std::make_shared<State>()) { ++state_->sources; }
  TaskSource(const TaskSource& other) : state_(other.state_) { ++state_->sources; }
  TaskSource& operator=(const TaskSource& other) {
    TaskSource copy(other);
    std::swap(state_, copy.state_);
    return *this;
  }
  ~TaskSource() {
    if (state_ && --state_->sources == 0 && !state_->Done()) {
      state_->error = std::make_exception_ptr(BrokenTaskError());
      state_->Finish();
    }
  }

  [[nodiscard]] Task<T> GetTask() const { return Task<T>(state_); }
  [[nodiscard]] bool IsCompleted() const { return state_->Done(); }

  // Completes the task; false when it was already completed.
  template <typename U = T>
    requires(!std::is_void_v<U>)
  bool SetResult(U value) {
    if (state_->Done()) return false;
    state_->value.emplace(std::move(value));
    state_->Finish();
    return true;
  }
  template <typename U = T>
    requires std::is_void_v<U>
  bool SetResult() {
    if (state_->Done()) return false;
    state_->value.emplace();
    state_->Finish();
    return true;
  }
  bool SetException(std::exception_ptr error) {
    if (state_->Done()) return false;
    state_->error = std::move(error);
    state_->Finish();
    return true;
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace framework
