/*
 * Checks how work reaches the main thread: a call made there runs at once, while one from a worker
 * waits in a queue until `InvokeAwaitingCallbacks` runs it. The main-thread id and the queue are
 * shared by the whole process, so the tests that dispatch first declare their own thread to be the
 * main one. Workers are joined before the dispatch, which makes the queue's content certain.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace framework {
namespace {

TEST(ThreadUtility, RunsAtOnceOnTheMainThread) {
  ThreadUtility::SetMainThreadId();
  // Dispatching once first ends the never-dispatched state, whatever test ran before.
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_TRUE(ThreadUtility::IsMainThread());
  int calls = 0;
  ThreadUtility::ExecuteOnMainThread([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ThreadUtility::ExecuteOnMainThread({});  // empty: nothing happens
}

// Until the first dispatch every main-thread call warns that the dispatcher was never called;
// after it none does. Run in a fresh process, before anything there has dispatched.
TEST(ThreadUtility, WarnsOnEveryCallBeforeTheFirstDispatch) {
  // The "threadsafe" style starts the test program anew for the child, so dispatches made by
  // earlier tests do not count there. Three calls before the dispatch give three warnings, the
  // fourth adds none, and the exit code carries the verdict back.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ThreadUtility::SetMainThreadId();
        engine::LogCapture capture;
        int calls = 0;
        for (int i = 0; i < 3; ++i) ThreadUtility::ExecuteOnMainThread([&] { ++calls; });
        const std::size_t before = capture.Count(engine::LogLevel::Warning);
        ThreadUtility::InvokeAwaitingCallbacks();
        ThreadUtility::ExecuteOnMainThread([&] { ++calls; });
        const bool warnedOnce = capture.Contains(engine::LogLevel::Warning, "Main thread dispatcher has never been called.");
        std::_Exit(calls == 4 && before == 3 && warnedOnce && capture.Count(engine::LogLevel::Warning) == 3 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ThreadUtility, RunsWorkerCallbacksAtTheNextDispatchInSubmissionOrder) {
  ThreadUtility::SetMainThreadId();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 250;
  // The inner lists need no lock as long as callbacks run on the dispatching thread alone, which
  // `offMain` verifies.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> offMain{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      EXPECT_FALSE(ThreadUtility::IsMainThread());
      for (int i = 0; i < kPerThread; ++i) {
        // `t` and `i` are copied because the callback runs after the loop that owns them has
        // ended.
        ThreadUtility::ExecuteOnMainThread([&, t, i] {
          if (!ThreadUtility::IsMainThread()) ++offMain;
          seen[t].push_back(i);
        });
      }
    });
  }
  for (auto& worker : workers) worker.join();
  for (const auto& list : seen) EXPECT_TRUE(list.empty()) << "nothing runs before the dispatch";
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(offMain, 0);
  // Order is checked within each worker's list; how the workers interleave is left open.
  for (const auto& list : seen) {
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(list[i], i);
  }
}

TEST(ThreadUtility, AThrowingCallbackDoesNotDropTheRest) {
  ThreadUtility::SetMainThreadId();
  engine::LogCapture capture;
  std::vector<int> ran;
  std::thread worker([&] {
    ThreadUtility::ExecuteOnMainThread([&] { ran.push_back(1); });
    ThreadUtility::ExecuteOnMainThread([] { throw std::runtime_error("boom"); });
    ThreadUtility::ExecuteOnMainThread([&] { ran.push_back(3); });
  });
  worker.join();
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
}

TEST(ThreadUtility, CallbacksQueuedDuringADispatchWaitForTheNextOne) {
  ThreadUtility::SetMainThreadId();
  int second = 0;
  // `EnqueueOnMainThread` queues even when called on the main thread. The first dispatch runs the
  // outer callback, which queues the inner one for the second, so a callback that queues itself
  // again cannot keep one dispatch going forever.
  ThreadUtility::EnqueueOnMainThread([&] { ThreadUtility::EnqueueOnMainThread([&] { ++second; }); });
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(second, 0);
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(second, 1);
}

TEST(ThreadUtility, RunMethodInThreadLogsAndSwallowsAnException) {
  engine::LogCapture capture;
  bool callbackRan = false;
  // The completion callback is expected even though the work throws. An exception that escaped the
  // thread function would end the process.
  std::thread thread = ThreadUtility::RunMethodInThread(
      "Worker", [] { throw std::runtime_error("bad work"); }, [&] { callbackRan = true; });
  thread.join();
  EXPECT_TRUE(callbackRan);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Exception while executing thread:\nbad work"));
}

}  // namespace
}  // namespace framework
