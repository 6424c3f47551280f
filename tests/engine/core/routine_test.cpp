/*
 * Checks when routines and delayed calls run, in which frame and phase they resume, and what stops
 * them. Runner holds the routines under test, and each one appends to its marks as it passes a
 * point. Starting a routine runs it up to its first wait at once, and the Step calls then move it
 * on, so the marks show both order and timing. The counts rest on a test frame of 1/60 s. The
 * remaining tests cover delayed calls and a routine that throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Routine;

class Runner : public Component {
 public:
  std::vector<std::string> marks;

  Routine GameWait(float seconds) {
    marks.push_back("begin");
    co_await engine::WaitForSeconds{seconds};
    // The frame number in the mark lets a test check the exact frame of the resume.
    marks.push_back("game:" + std::to_string(engine::Time::FrameCount()));
  }
  Routine RealWait(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    marks.push_back("real:" + std::to_string(engine::Time::FrameCount()));
  }
  // The tag is taken by value so that the routine's frame owns a copy. Callers pass temporaries,
  // and a reference would dangle after the first wait.
  Routine Forever(std::string tag) {
    for (;;) {
      marks.push_back(tag);
      co_await engine::NextFrame{};
    }
  }
  Routine Child() {
    marks.push_back("child-start");
    co_await engine::NextFrame{};
    marks.push_back("child-end");
  }
  Routine Parent() {
    marks.push_back("parent-start");
    // The child runs inside this await up to its own first wait; this routine goes on in the same
    // frame in which the child ends.
    co_await Child();
    marks.push_back("parent-end");
  }
  Routine Phases() {
    co_await engine::EndOfFrame{};
    marks.push_back("end-of-frame");
    co_await engine::NextFixedStep{};
    marks.push_back("fixed");
    co_await engine::WaitUntil{[this] { return flag; }};
    marks.push_back("until");
  }
  // Waits twice for `heard` to name it, with a predicate that holds a copy of the name.
  Routine WaitForName(std::string name) {
    for (int round = 0; round < 2; ++round) {
      engine::WaitUntil wait{[this, name] { return heard == name; }};
      co_await wait;
      marks.push_back("heard " + name);
      // Without this the second round's predicate would hold already, and one name would count for
      // both rounds.
      heard.clear();
    }
  }
  // Starts `count` endless routines tagged prefix0, prefix1, ... after a frame.
  Routine StartMany(std::string prefix, int count) {
    // Waiting a frame first makes the new routines start while the scheduler is resuming others,
    // not from the test body.
    co_await engine::NextFrame{};
    for (int i = 0; i < count; ++i) StartRoutine(Forever(prefix + std::to_string(i)));
  }
  void LateUpdate() override {
    if (recordLate) marks.push_back("late");
  }
  std::string heard;
  bool flag = false;
  bool recordLate = false;
};

class RoutineTest : public testing_support::SceneFixture {
 protected:
  // Initialised after the base class is constructed, so the fixture's engine is already there to
  // create the object in.
  Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstPartRunsAtOnceAndGameWaitResumesOnTheFrameItIsOver) {
  runner->StartRoutine("Wait", runner->GameWait(0.1f));
  EXPECT_EQ(runner->marks, (std::vector<std::string>{"begin"}));
  Step(5);
  EXPECT_EQ(runner->marks.size(), 1u);
  Step(2);  // 6 frames of 1/60 s make 0.1 s
  EXPECT_EQ(runner->marks.back(), "game:6");
}

TEST_F(RoutineTest, GameWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
  engine::Time::SetTimeScale(0.0f);
  runner->StartRoutine("Game", runner->GameWait(0.5f));
  runner->StartRoutine("Real", runner->RealWait(0.5f));
  Step(120);
  // With game time frozen only the real wait ends: 0.5 s is 30 frames of 1/60 s, hence "real:30".
  EXPECT_EQ(runner->marks, (std::vector<std::string>{"begin", "real:30"}));
  engine::Time::SetTimeScale(1.0f);
  Step(30);
  // The game wait made no progress in the 120 frozen frames, so it needs its full 30 frames from
  // there: 120 + 30 = 150.
  EXPECT_EQ(runner->marks.back(), "game:150");
}

TEST_F(RoutineTest, StartingARunningNameStopsTheOldRoutine) {
  runner->StartRoutine("Loop", runner->Forever("old"));
  runner->StartRoutine("Loop", runner->Forever("new"));
  Step(2);
  // The old routine marked once, when it was started, and was stopped by the second start. The new
  // one marked at its start and in each of the two frames.
  EXPECT_EQ(runner->marks, (std::vector<std::string>{"old", "new", "new", "new"}));
  runner->StopRoutine("Loop");
  Step();
  EXPECT_EQ(runner->marks.size(), 4u);
  EXPECT_FALSE(runner->IsRoutineRunning("Loop"));
}

TEST_F(RoutineTest, SwitchingTheObjectOffStopsItsRoutines) {
  runner->StartRoutine("Loop", runner->Forever("tick"));
  runner->GetGameObject().SetActive(false);
  Step(3);
  EXPECT_EQ(runner->marks.size(), 1u);
  EXPECT_FALSE(runner->IsRoutineRunning("Loop"));
  // An inactive object cannot start routines.
  runner->StartRoutine("Loop", runner->Forever("again"));
  // The count stays at 1, so not even the first part ran: calling Forever only makes the routine,
  // and its body waits for StartRoutine to accept it.
  EXPECT_EQ(runner->marks.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "couldn't be started"));
}

// More routines than the slots made up front, half of them started while a phase walks the
// slots: every routine resumes once a frame in the order of its slot, and all stop with their
// object.
TEST_F(RoutineTest, RoutinesBeyondTheFirstSlotsResumeInSlotOrderAndStopWithTheirObject) {
  constexpr int kEach = 200;
  std::vector<std::string> first;
  std::vector<std::string> second;
  for (int i = 0; i < kEach; ++i) {
    first.push_back("a" + std::to_string(i));
    second.push_back("b" + std::to_string(i));
    // Started without a name, so these routines run side by side; under one name each start would
    // stop the routine before it.
    runner->StartRoutine(runner->Forever(first.back()));
  }
  runner->StartRoutine(runner->StartMany("b", kEach));
  EXPECT_EQ(runner->marks, first);
  runner->marks.clear();
  Step();
  std::vector<std::string> both = first;
  both.insert(both.end(), second.begin(), second.end());
  // Each new routine marks once as it starts and is not resumed again in the same frame, though
  // the walk is still going on: 200 marks from the first group, then 200 from the second.
  EXPECT_EQ(runner->marks, both);
  runner->marks.clear();
  Step();
  EXPECT_EQ(runner->marks, both);
  runner->GetGameObject().SetActive(false);
  runner->marks.clear();
  Step();
  EXPECT_TRUE(runner->marks.empty());
  // Counts what the scheduler still runs, so a routine that merely went silent would be noticed
  // here.
  EXPECT_EQ(Host().GetScheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
  runner->StartRoutine("Loop", runner->Forever("tick"));
  runner->SetEnabled(false);
  Step(2);
  // One mark from the start and one from each of the two frames: switching off the component does
  // not stop its routines, unlike switching off its object.
  EXPECT_EQ(runner->marks.size(), 3u);
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndTheParentResumesWhenItEnds) {
  runner->StartRoutine("Parent", runner->Parent());
  EXPECT_EQ(runner->marks, (std::vector<std::string>{"parent-start", "child-start"}));
  Step();
  EXPECT_EQ(runner->marks, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
  EXPECT_FALSE(runner->IsRoutineRunning("Parent"));
}

TEST_F(RoutineTest, WaitsResumeInTheirPhases) {
  runner->recordLate = true;
  Step();  // let the component start
  runner->marks.clear();
  runner->StartRoutine("Phases", runner->Phases());
  Step();
  // The end of the frame follows the after-update calls.
  EXPECT_EQ(runner->marks, (std::vector<std::string>{"late", "end-of-frame"}));
  Step();  // the next physics step comes before this frame's updates
  EXPECT_EQ(runner->marks, (std::vector<std::string>{"late", "end-of-frame", "fixed", "late"}));
  // Keeps later after-update calls from adding marks, so that the last mark shows whether the
  // predicate wait has ended.
  runner->recordLate = false;
  Step(3);
  EXPECT_EQ(runner->marks.back(), "late");
  runner->flag = true;
  Step();
  EXPECT_EQ(runner->marks.back(), "until");
}

TEST_F(RoutineTest, AWaitWhosePredicateOwnsAStringResumesEachTime) {
  // The name is long enough that each copy of it owns heap memory, so a predicate copied or
  // destroyed wrongly across the wait would show up, not least under a memory checker.
  runner->StartRoutine("Name", runner->WaitForName("a name longer than a short string's own buffer"));
  Step(2);
  EXPECT_TRUE(runner->marks.empty());
  for (int round = 1; round <= 2; ++round) {
    runner->heard = "a name longer than a short string's own buffer";
    Step();
    EXPECT_EQ(runner->marks.size(), static_cast<std::size_t>(round));
  }
  EXPECT_FALSE(runner->IsRoutineRunning("Name"));
}

TEST_F(RoutineTest, DelayedCallsRunOnceAndCanBeCancelled) {
  int calls = 0;
  runner->RegisterMessage("Fire", [&](std::string_view) { ++calls; });
  runner->Invoke("Fire", 0.5f);
  EXPECT_TRUE(runner->IsInvoking("Fire"));
  // 0.5 s is 30 frames of 1/60 s: nothing may happen in the first 29, and the call comes in the
  // next one.
  Step(29);
  EXPECT_EQ(calls, 0);
  Step(1);
  EXPECT_EQ(calls, 1);
  Step(60);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(runner->IsInvoking("Fire"));

  runner->Invoke("Fire", 0.2f);
  runner->CancelInvoke("Fire");
  // 0.2 s would be over after 12 frames, so 30 are ample to show that the cancelled call does not
  // come.
  Step(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, DelayedCallsFreezeWithGameTimeAndDieWithTheirComponent) {
  int calls = 0;
  runner->Invoke("Tick", 0.1f, [&] { ++calls; });
  engine::Time::SetTimeScale(0.0f);
  Step(60);
  EXPECT_EQ(calls, 0);
  engine::Time::SetTimeScale(1.0f);
  // The object goes at the end of the next frame, well before the six frames of game time that the
  // call still needs.
  engine::Destroy(&runner->GetGameObject());
  Step(60);
  EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsWithAnError) {
  struct Failing : Component {
    Routine Fail() {
      // The throw comes after a wait, so it happens while the scheduler resumes the routine and
      // not inside StartRoutine. The error names the routine, and its name is free again
      // afterwards.
      co_await engine::NextFrame{};
      throw std::runtime_error("bad data");
    }
  };
  auto* failing = runner->GetGameObject().AddComponent<Failing>();
  failing->StartRoutine("Fail", failing->Fail());
  Step(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "routine \"Fail\": bad data"));
  EXPECT_FALSE(failing->IsRoutineRunning("Fail"));
}

}  // namespace
