/*
 * Hands callbacks from other threads to the main thread and starts named, logged threads.
 * Producers push nodes onto an atomic list head; InvokeAwaitingCallbacks detaches the whole list,
 * restores submission order and runs it. The process-wide state also holds the main thread's id,
 * which decides whether ExecuteOnMainThread runs a callback directly or queues it.
 */
#include "src/framework/threading/thread_utility.hpp"

#include <atomic>
#include <exception>
#include <utility>

#include "src/framework/logging/log.hpp"

namespace framework {

namespace {

struct Node {
  std::function<void()> callback;
  Node* next = nullptr;
};

struct ThreadState {
  std::atomic<std::thread::id> mainThreadId{std::this_thread::get_id()};
  std::atomic<Node*> awaitingCallbacks{nullptr};
  std::atomic<bool> wasDispatched{false};

  // Callbacks still queued at process end are freed without being run.
  ~ThreadState() {
    Node* node = awaitingCallbacks.exchange(nullptr);
    while (node != nullptr) delete std::exchange(node, node->next);
  }
};

// Built on first use, so the thread making that first call is recorded as the main thread until
// SetMainThreadId replaces it.
ThreadState& State() {
  static ThreadState state;
  return state;
}

void Push(std::function<void()> callback) {
  ThreadState& state = State();
  Node* node = new Node{std::move(callback), state.awaitingCallbacks.load(std::memory_order_relaxed)};
  // A failed exchange stores the current head in node->next, so the loop needs no body to retry.
  // The release order pairs with the acquire in InvokeAwaitingCallbacks, making the node's
  // contents visible to the thread that drains it.
  while (!state.awaitingCallbacks.compare_exchange_weak(node->next, node, std::memory_order_release,
                                                        std::memory_order_relaxed)) {
  }
}

}  // namespace

void ThreadUtility::SetMainThreadId() { State().mainThreadId = std::this_thread::get_id(); }

bool ThreadUtility::IsMainThread() { return State().mainThreadId.load() == std::this_thread::get_id(); }

bool ThreadUtility::WasDispatched() { return State().wasDispatched.load(); }

void ThreadUtility::ExecuteOnMainThread(std::function<void()> callback) {
  if (!callback) return;
  ThreadState& state = State();
  if (IsMainThread()) {
    if (!state.wasDispatched.load()) {
      Log::Warning(
          "Main thread dispatcher has never been called. ThreadUtility.InvokeAwaitingCallbacks must be invoked, or the "
          "component host service installed, for callbacks from other threads to run.");
    }
    callback();
    return;
  }
  Push(std::move(callback));
}

void ThreadUtility::EnqueueOnMainThread(std::function<void()> callback) {
  if (callback) Push(std::move(callback));
}

void ThreadUtility::InvokeAwaitingCallbacks() {
  ThreadState& state = State();
  // Testing first avoids an atomic write on every dispatch after the first.
  if (!state.wasDispatched.load(std::memory_order_relaxed)) state.wasDispatched = true;
  if (state.awaitingCallbacks.load(std::memory_order_relaxed) == nullptr) return;
  // Detaching the whole list in one step means nodes are never popped singly while others push,
  // and whatever a callback queues lands on a new list for the next dispatch.
  Node* taken = state.awaitingCallbacks.exchange(nullptr, std::memory_order_acquire);
  // The list is newest first; reverse it into submission order.
  Node* ordered = nullptr;
  // Pushing A, B, C leaves C, B, A; moving each node to the front of `ordered` gives A, B, C.
  while (taken != nullptr) {
    Node* next = taken->next;
    taken->next = ordered;
    ordered = taken;
    taken = next;
  }
  while (ordered != nullptr) {
    Node* node = ordered;
    // Advance before running the callback, since the node is deleted at the end of this pass.
    ordered = node->next;
    try {
      node->callback();
    } catch (const std::exception& error) {
      Log::ErrorFormat("Exception in a callback dispatched to the main thread:\n{0}", error.what());
    } catch (...) {
      Log::Error("Unknown exception in a callback dispatched to the main thread.");
    }
    delete node;
  }
}

std::thread ThreadUtility::RunMethodInThread(std::string name, std::function<void()> targetMethod,
                                             std::function<void()> callback) {
  if (!targetMethod) {
    Log::Error("Target method passed to the thread is null");
    return {};
  }
  // The closure owns the name and both functions, so the thread does not depend on the caller's
  // arguments staying alive.
  return std::thread([name = std::move(name), targetMethod = std::move(targetMethod), callback = std::move(callback)] {
    Log::InfoFormat("[Thread / {0}] Started", name);
    const char* result = "Success";
    try {
      targetMethod();
    } catch (const std::exception& error) {
      result = "Unexpected error";
      Log::ErrorFormat("Exception while executing thread:\n{0}", error.what());
    } catch (...) {
      result = "Unexpected error";
      Log::Error("Exception while executing thread:\nunknown exception");
    }
    // Runs even when targetMethod threw; the logged result reflects targetMethod alone.
    if (callback) {
      try {
        callback();
      } catch (const std::exception& error) {
        Log::ErrorFormat("Exception while executing thread:\n{0}", error.what());
      }
    }
    Log::InfoFormat("[Thread / {0}] Result: {1}", name, result);
  });
}

}  // namespace framework
