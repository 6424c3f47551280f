/*
 * Checks what happens to jobs still queued when a worker pool shuts down, first on a private pool
 * and then on the shared one with real file writes. Both tests keep the workers asleep, so the
 * jobs under test are still waiting when `Shutdown` is called.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "src/framework/io/file_utility.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "src/framework/threading/worker_pool.hpp"
#include "framework/support/scratch_folder.hpp"

namespace framework {
namespace {

using namespace std::chrono_literals;

// Shut-down runs the queued jobs that must finish, in order, and drops the others.
TEST(WorkerPool, ShutDownFinishesQueuedJobsThatMustFinishAndDropsTheRest) {
  // A single worker runs the jobs one at a time, so they can append to `ran` without a lock and in
  // a fixed order.
  WorkerPool pool(1);
  std::string ran;
  pool.Enqueue([] { std::this_thread::sleep_for(50ms); });
  pool.Enqueue([&] { ran += "a"; }, WorkerPool::AtShutdown::Finish);
  pool.Enqueue([&] { ran += "dropped"; });
  pool.Enqueue([&] { ran += "b"; }, WorkerPool::AtShutdown::Finish);
  pool.Shutdown();
  EXPECT_EQ(ran, "ab");
  EXPECT_FALSE(pool.Enqueue([&] { ran += "late"; }, WorkerPool::AtShutdown::Finish)) << "refused once stopping";
  EXPECT_EQ(ran, "ab");
}

// Writes queued behind busy workers when the process shuts the shared pool down still land.
TEST(WorkerPool, QueuedFileWritesFinishWhenTheSharedPoolShutsDown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A pool that has been shut down refuses further jobs, so the shared one is stopped in a child
  // process. The leading `::` is needed because `testing` alone means `framework::testing` here.
  EXPECT_EXIT(
      {
        ThreadUtility::SetMainThreadId();
        testing::ScratchFolder folder;
        for (std::size_t i = 0; i < WorkerPool::Shared().ThreadCount(); ++i)
          WorkerPool::Shared().Enqueue([] { std::this_thread::sleep_for(100ms); });
        constexpr int kFiles = 8;
        for (int i = 0; i < kFiles; ++i)
          FileUtility::WriteTextFileAsync(folder / ("out" + std::to_string(i) + ".txt"), "text",
                                          TargetDirectory::Global, {});
        WorkerPool::Shared().Shutdown();
        int written = 0;
        for (int i = 0; i < kFiles; ++i) written += std::filesystem::exists(folder / ("out" + std::to_string(i) + ".txt")) ? 1 : 0;
        std::_Exit(written == kFiles ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace framework
