#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace framework {

// A fixed set of worker threads running queued jobs in order of submission. Jobs that
// outlive the pool are not started; running ones finish before the pool is destroyed, so a
// long job polls `CurrentPoolStopping()` and ends early (downloads cancel themselves).
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threadCount);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  // The framework's shared pool (downloads, file writes), created on first use and joined
  // when the process ends.
  static WorkerPool& Shared();

  // Queues `job`; false (and the job is dropped) once the pool is stopping.
  bool Enqueue(std::function<void()> job);
  // Stops accepting jobs, drops queued ones and joins the workers.
  void Shutdown();
  [[nodiscard]] std::size_t ThreadCount() const { return threads_.size(); }

  // True inside a job whose pool has begun shutting down; false outside any pool.
  [[nodiscard]] static bool CurrentPoolStopping();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  std::atomic<bool> stopRequested_{false};
};

}  // namespace framework
