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

// A fixed set of worker threads running queued jobs in order of submission. At shut-down,
// queued jobs that must finish (file writes) still run and the others are dropped; running
// ones finish before the pool is destroyed, so a long job polls `CurrentPoolStopping()` and
// ends early (downloads cancel themselves).
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threadCount);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  // The framework's shared pool (downloads, file writes), created on first use and joined
  // when the process ends.
  static WorkerPool& Shared();

  // What a job that has not started yet becomes at shut-down.
  enum class AtShutdown { Drop, Finish };

  // Queues `job`; false (and the job is dropped) once the pool is stopping.
  bool Enqueue(std::function<void()> job, AtShutdown atShutdown = AtShutdown::Drop);
  // Stops accepting jobs, drops the queued ones that may be dropped, runs the others and
  // joins the workers.
  void Shutdown();
  [[nodiscard]] std::size_t ThreadCount() const { return threads_.size(); }

  // True inside a job whose pool has begun shutting down; false outside any pool.
  [[nodiscard]] static bool CurrentPoolStopping();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  struct Job {
    std::function<void()> run;
    AtShutdown atShutdown;
  };

  std::deque<Job> jobs_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  std::atomic<bool> stopRequested_{false};
};

}  // namespace framework
