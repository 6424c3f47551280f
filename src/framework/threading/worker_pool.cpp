/*
 * Runs queued jobs on a fixed set of threads that share one mutex-guarded queue. Enqueue adds a
 * job and wakes one worker; Run takes jobs from the front and executes them outside the lock.
 * Shutdown sets the stop flags, discards droppable jobs and joins the workers once they have
 * emptied the queue.
 */
#include "src/framework/threading/worker_pool.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace framework {

namespace {
// The pool whose worker runs on this thread.
thread_local const std::atomic<bool>* currentPoolStopping = nullptr;
}  // namespace

bool WorkerPool::CurrentPoolStopping() { return currentPoolStopping != nullptr && currentPoolStopping->load(); }

WorkerPool::WorkerPool(std::size_t threadCount) {
  threads_.reserve(threadCount);
  // Workers start in the constructor body, when every member they use is already initialized.
  for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() { Shutdown(); }

WorkerPool& WorkerPool::Shared() {
  // Whatever the jobs use must outlive the pool, so it is created after them (statics are
  // destroyed in reverse order of creation).
  static WorkerPool& pool = []() -> WorkerPool& {
    engine::Log::Instance();
    (void)Log::Instance();
    (void)ThreadUtility::WasDispatched();
    static WorkerPool shared(4);
    return shared;
  }();
  return pool;
}

bool WorkerPool::Enqueue(std::function<void()> job, AtShutdown atShutdown) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(Job{std::move(job), atShutdown});
  }
  wake_.notify_one();
  return true;
}

void WorkerPool::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    // Lets the destructor follow an explicit Shutdown without doing the work twice.
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    // Set beside stopping_ so that running jobs can poll it without taking the mutex.
    stopRequested_ = true;
    std::erase_if(jobs_, [](const Job& job) { return job.atShutdown == AtShutdown::Drop; });
  }
  wake_.notify_all();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
  threads_.clear();
}

void WorkerPool::Run() {
  currentPoolStopping = &stopRequested_;
  for (;;) {
    // Declared inside the loop so that a finished job's captures are released before the worker
    // waits again, and without holding the mutex.
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Testing the queue rather than stopping_ keeps workers going until the remaining Finish
      // jobs have been taken.
      if (jobs_.empty()) return;  // stopping, and nothing left that must finish
      job = std::move(jobs_.front().run);
      jobs_.pop_front();
    }
    try {
      job();
    } catch (const std::exception& error) {
      Log::ErrorFormat("Exception in a worker thread job:\n{0}", error.what());
    } catch (...) {
      Log::Error("Unknown exception in a worker thread job.");
    }
  }
}

}  // namespace framework
