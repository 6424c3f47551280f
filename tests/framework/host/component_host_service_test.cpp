/*
 * Drives a ComponentHostService inside a real engine, frame by frame, to pin down when delayed
 * calls fire, when routine completions run and how application events are passed on. The fixture
 * initialises the host and steps the engine once; the tests then schedule work on the host and
 * advance time through the engine. Two counters, PendingInvokeCount and CallbackRoutineCount, show
 * whether the host has let go of its entries. The last test takes the host's object away and
 * checks that nothing starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/framework/host/component_host_service.hpp"

namespace framework {
namespace {

class HostTest : public ::testing::Test {
 protected:
  // One frame first, so calls see a frame length as they would inside a frame.
  HostTest() {
    host_.Initialize();
    engine_.Step(1.0f / 60.0f);
  }
  ~HostTest() override {
    // One test deinitialises the host itself, so the state is checked before doing it here.
    if (host_.IsInitialized()) host_.Deinitialize();
  }

  // The frame (counted from 1 after the call) on which `callback` ran, or 0.
  int FramesUntil(const bool& fired, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      engine_.Step(1.0f / 60.0f);
      if (fired) return frame;
    }
    return 0;
  }

  // Declared before the host, so the engine is built first and destroyed last.
  engine::Engine engine_;
  ComponentHostService host_;
};

TEST_F(HostTest, DelayedCallsCountFramesInTheirOwnTime) {
  struct Row {
    const char* name;
    float time;
    float timeScale;
    bool realtime;
    int frame;  // 0: not within 120 frames
  };
  // The frame is the time divided by the length of a frame in the chosen clock. Half a second at
  // 60 frames a second is 30 frames; at double speed each frame counts for 1/30 s, so 15 are
  // enough. At scale 0 game time stands still and the wait never ends, while real time still gives
  // 30. Zero and negative times fire on the next frame, even when paused.
  const Row rows[] = {
      {"half a second", 0.5f, 1.0f, false, 30},
      {"half a second in real time", 0.5f, 1.0f, true, 30},
      {"paused game time", 0.5f, 0.0f, false, 0},
      {"paused, real time", 0.5f, 0.0f, true, 30},
      {"double speed", 0.5f, 2.0f, false, 15},
      {"zero time", 0.0f, 1.0f, false, 1},
      {"zero time while paused", 0.0f, 0.0f, false, 1},
      {"negative time", -1.0f, 1.0f, true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The scale is set before the extra step, so the frame in which the call is made already runs
    // at this row's scale.
    engine_.GetClock().SetTimeScale(row.timeScale);
    engine_.Step(1.0f / 60.0f);
    bool fired = false;
    HostCallback callback = MakeHostCallback([&] { fired = true; });
    if (row.realtime) {
      host_.InvokeAfterRealtime(callback, row.time);
    } else {
      host_.InvokeAfter(callback, row.time);
    }
    EXPECT_FALSE(fired) << "never in the frame of the call";
    EXPECT_EQ(FramesUntil(fired, 120), row.frame);
    // The paused wait is still pending and its callback writes to `fired`, a local of this pass.
    // Without the cancel it could fire in a later row, when the scale is no longer 0.
    if (row.frame == 0) host_.CancelInvokeAfter(callback);
    EXPECT_EQ(host_.PendingInvokeCount(), 0u);
  }
}

TEST_F(HostTest, CancelStopsTheWaitAndAnUnknownCallbackWarns) {
  int runs = 0;
  HostCallback callback = MakeHostCallback([&] { ++runs; });
  host_.InvokeAfter(callback, 0.5f);
  // Ten frames are a third of the 30-frame wait, so the cancel meets it halfway. The 60 frames
  // further on go well past the time it would have fired.
  engine_.StepFrames(10);
  host_.CancelInvokeAfter(callback);
  EXPECT_EQ(host_.PendingInvokeCount(), 0u);
  EXPECT_EQ(host_.CallbackRoutineCount(), 0u);
  engine_.StepFrames(60);
  EXPECT_EQ(runs, 0);
  engine::LogCapture capture;
  host_.CancelInvokeAfter(callback);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Could not find delegate. Impossible to cancel invokation."));
}

// Scheduling one callback twice keeps both waits; the first firing removes the entry, so a
// cancel after it cannot stop the second.
TEST_F(HostTest, ADoubleScheduleFiresTwiceAndALateCancelWarns) {
  int runs = 0;
  HostCallback callback = MakeHostCallback([&] { ++runs; });
  host_.InvokeAfter(callback, 1.0f);
  host_.InvokeAfter(callback, 2.0f);
  // Sixty frames cover the one-second wait but not the two-second one, which needs 120 in all.
  engine_.StepFrames(60);
  EXPECT_EQ(runs, 1);
  engine::LogCapture capture;
  host_.CancelInvokeAfter(callback);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Could not find delegate. Impossible to cancel invokation."));
  engine_.StepFrames(60);
  EXPECT_EQ(runs, 2);
}

// Records a step and then suspends until the next frame, `frames` times over. `steps` is held by
// reference across the suspensions, so the vector must outlive the routine.
engine::Routine CountFrames(int frames, std::vector<int>& steps) {
  for (int i = 0; i < frames; ++i) {
    steps.push_back(i);
    co_await engine::NextFrame{};
  }
}

TEST_F(HostTest, ACompletionRunsOnceWhenTheRoutineEndsAndNeverAfterAStop) {
  std::vector<int> steps;
  std::vector<engine::RoutineHandle> completed;
  const engine::RoutineHandle wrapper =
      host_.StartRoutine(CountFrames(3, steps), [&](engine::RoutineHandle routine) { completed.push_back(routine); });
  EXPECT_FALSE(wrapper.IsNull());
  EXPECT_EQ(host_.CallbackRoutineCount(), 1u);
  // Three steps need fewer than five frames; the spare frames would show a completion that ran
  // twice.
  engine_.StepFrames(5);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0], wrapper) << "called with the handle the start returned";
  EXPECT_EQ(host_.CallbackRoutineCount(), 0u);

  steps.clear();
  completed.clear();
  const engine::RoutineHandle stopped =
      host_.StartRoutine(CountFrames(10, steps), [&](engine::RoutineHandle routine) { completed.push_back(routine); });
  engine_.Step();
  host_.StopRoutine(stopped);
  // The count is taken at the stop rather than written as a number, so the test does not depend on
  // whether the first step runs at the start or in the following frame.
  const std::size_t stepsAtStop = steps.size();
  engine_.StepFrames(20);
  EXPECT_EQ(steps.size(), stepsAtStop) << "the routine itself stopped too";
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(host_.CallbackRoutineCount(), 0u);
}

// The engine's application calls reach the host's subscribers in order of subscription.
TEST_F(HostTest, TheEnginesPauseFocusAndQuitReachTheSubscribers) {
  std::vector<std::string> heard;
  host_.ApplicationPause().Add([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
  host_.ApplicationFocus().Add([&](bool focused) { heard.push_back(focused ? "focus" : "blur"); });
  host_.ApplicationQuit().Add([&] { heard.push_back("quit"); });
  host_.Disable().Add([&] { heard.push_back("disable"); });
  host_.ApplicationPause().Add([&](bool) { heard.push_back("second pause subscriber"); });
  engine_.SetPaused(true);
  engine_.SetFocus(false);
  engine_.SetFocus(true);
  engine_.SetPaused(false);
  // Quit raises two events in this order, first the quit event and then the disable event.
  engine_.Quit();
  EXPECT_EQ(heard, (std::vector<std::string>{"pause", "second pause subscriber", "blur", "focus", "resume",
                                             "second pause subscriber", "quit", "disable"}));
}

TEST_F(HostTest, WithoutItsObjectTheHostStartsNothing) {
  host_.Deinitialize();
  std::vector<int> steps;
  bool completed = false;
  EXPECT_TRUE(host_.StartRoutine(CountFrames(2, steps)).IsNull());
  EXPECT_TRUE(host_.StartRoutine(CountFrames(2, steps), [&](engine::RoutineHandle) { completed = true; }).IsNull());
  bool fired = false;
  // A zero wait would fire on the next frame if the host had its object. Here the entry is
  // recorded but no routine is there to run it.
  host_.InvokeAfter(MakeHostCallback([&] { fired = true; }), 0.0f);
  engine_.StepFrames(5);
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(completed);
  EXPECT_FALSE(fired);
  EXPECT_EQ(host_.PendingInvokeCount(), 1u) << "the entry stays until cancelled";
}

}  // namespace
}  // namespace framework
