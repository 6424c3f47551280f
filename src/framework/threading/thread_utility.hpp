#pragma once

#include <functional>
#include <string>
#include <thread>

namespace framework {

// Main-thread identity and the queue through which other threads hand work to the main
// thread. The queue is a lock-free list appended with compare-and-swap from any thread and
// drained on the main thread by the framework's host once per frame; draining an empty queue
// is one atomic load and allocates nothing.
class ThreadUtility {
 public:
  // Records the calling thread as the main thread. Until then the first thread that used
  // this class counts as the main thread.
  static void SetMainThreadId();
  [[nodiscard]] static bool IsMainThread();

  // Runs `callback` on the main thread: at once when called there (with a warning on every
  // such call while no dispatch has ever happened), otherwise at the next
  // `InvokeAwaitingCallbacks`.
  // An empty callback does nothing.
  static void ExecuteOnMainThread(std::function<void()> callback);
  // Queues `callback` for the next dispatch even when called on the main thread.
  static void EnqueueOnMainThread(std::function<void()> callback);

  // Runs every queued callback in the order it was queued. Each callback runs on its own: one
  // that throws is logged and the others still run. Callbacks queued meanwhile wait for the
  // next dispatch.
  static void InvokeAwaitingCallbacks();
  [[nodiscard]] static bool WasDispatched();

  // Starts a thread named `name` that runs `targetMethod`, then `callback` (on that thread).
  // Logs "[Thread / {0}] Started" and "[Thread / {0}] Result: {1}"; an exception is logged
  // and not raised again, so it cannot end the process. The caller joins the thread.
  static std::thread RunMethodInThread(std::string name, std::function<void()> targetMethod, std::function<void()> callback);
};

}  // namespace framework
