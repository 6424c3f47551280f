/*
 * Follows a run from scene load to level completion and checks the order and timing of its events.
 * Handlers store each event's name and game time in `marks`, and the first test measures the gaps
 * from the first mark. Static events can be subscribed to before `StartRun`, but those of the run
 * controller need the instance that the loaded scene creates, so they are added after it and
 * before the first frame. Two further tests cover the controllers' start order and a pause during
 * the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/gameplay/run_fixture.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/screens/loading_animation.hpp"

namespace {

using run_testing::RunFixture;

struct Mark {
  std::string name;
  float time;
};

class RunTimeline : public RunFixture {
 protected:
  void Record(const char* name) { marks.push_back({name, Now()}); }
  // Gives the first mark of that name, or null if the event has not come yet. The pointer leads
  // into `marks` and is invalid once a further `Record` makes the vector grow.
  [[nodiscard]] const Mark* Find(const std::string& name) const {
    for (const Mark& mark : marks)
      if (mark.name == name) return &mark;
    return nullptr;
  }
  std::vector<Mark> marks;
};

TEST_F(RunTimeline, LevelOneWithTheThrottleHeldRunsTheTimelineAndCompletesAtItsDistance) {
  game::PlayerVehicleController::OnLevelStarted.Add([this] { Record("OnLevelStarted"); });
  game::GameplayController::OnGameStart.Add([this] { Record("OnGameStart"); });
  float distanceAtCompletion = -1.0f;
  int completions = 0;
  game::PlayerVehicleController::OnLevelCompleted.Add([&] {
    Record("OnLevelCompleted");
    distanceAtCompletion = Bike().Distance();
    ++completions;
  });
  StartRun(1);

  // The bike exists as soon as the scene is built, made from "Vehicles/Bike" + the saved index.
  ASSERT_NE(game::PlayerCarsManager::Instance(), nullptr);
  engine::GameObject* bike = game::PlayerCarsManager::Instance()->CarObject();
  ASSERT_NE(bike, nullptr);
  EXPECT_EQ(bike->Name(), "Bike0(Clone)");
  // Added between loading and the first frame: earlier there is no controller, later an event
  // could be missed.
  Run().GameStartedEvent.Add([this](float, float) { Record("GameStartedEvent"); });
  Run().eventStartGame.Add([this] { Record("eventStartGame"); });

  Step();
  // These two checks also guarantee that `marks` has the two entries indexed below.
  ASSERT_NE(Find("OnLevelStarted"), nullptr);
  ASSERT_NE(Find("OnGameStart"), nullptr);
  EXPECT_EQ(marks[0].name, "OnLevelStarted");  // raised before the run controller's OnGameStart
  EXPECT_EQ(marks[1].name, "OnGameStart");
  const float sceneStart = marks[0].time;

  Hold();
  const float frame = 1.0f / 60.0f;
  // The checks at 0.45 and 0.55 s bracket the event expected half a second after the scene's
  // start.
  StepSeconds(0.45f);
  EXPECT_EQ(Find("GameStartedEvent"), nullptr);
  StepSeconds(0.1f);
  ASSERT_NE(Find("GameStartedEvent"), nullptr);
  // An event falls on a frame, so it may be one frame off; the small extra absorbs float rounding.
  EXPECT_NEAR(Find("GameStartedEvent")->time - sceneStart, 0.5f, frame + 1e-4f);
  EXPECT_EQ(game::PluginsBinding::Instance()->HideBannerCount(), 1);
  EXPECT_EQ(game::LoadingAnimation::Instance()->ColorAlpha(), 0.0f);

  ASSERT_TRUE(StepUntil([&] { return Find("eventStartGame") != nullptr; }, 4.0f));
  EXPECT_NEAR(Find("eventStartGame")->time - sceneStart, 3.5f, 2.0f * frame + 1e-4f);
  EXPECT_TRUE(log.Contains("[OnStartGame]"));
  EXPECT_TRUE(Score().allowCountDistance);

  ASSERT_TRUE(StepUntil([&] { return completions > 0; }, 60.0f));
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(game::Values::RequiredDistance(), 800.0f);
  // Completed in the step in which the distance first reached 800: less than a step beyond it.
  EXPECT_GE(distanceAtCompletion, 800.0f);
  // The bound is one and a half fixed steps at top speed: at 30 units per second and a step of
  // 0.02 s, for example, 0.9 units.
  EXPECT_LT(distanceAtCompletion, 800.0f + Bike().maxSpeed * engine::Time::FixedDeltaTime() * 1.5f);
  EXPECT_FLOAT_EQ(Bike().Progress(), 1.0f);
  EXPECT_GT(Score().Score(), 0.0f);

  // The bike drives on: the distance grows, progress stays, no second completion.
  const float distance = Bike().Distance();
  StepSeconds(1.0f);
  EXPECT_GT(Bike().Distance(), distance);
  EXPECT_FLOAT_EQ(Bike().Progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RunTimeline, RunControllerStartsBeforeTheDrivingControllerAndAppliesTheVehicleFirst) {
  // A lower order starts first. This compares the declared orders at compile time, and the last
  // line of the test compares those of the live objects.
  static_assert(game::GameplayController::kExecutionOrder < engine::detail::ExecutionOrderOf<game::PlayerVehicleController>());
  StartRun(1);
  Step();
  // The driving controller read Conf::minSpeed after the run controller wrote the vehicle's own.
  EXPECT_FLOAT_EQ(game::Conf::minSpeed, 15.53428f);
  // Had the driving controller started first, it would have copied the value from before the
  // vehicle was applied.
  EXPECT_FLOAT_EQ(Bike().minSpeed, 15.53428f);
  EXPECT_LT(Run().ExecutionOrder(), Bike().ExecutionOrder());
}

TEST_F(RunTimeline, TheTimelineHoldsWhileTheGameIsPaused) {
  int started = 0;
  StartRun(1);
  Run().GameStartedEvent.Add([&](float, float) { ++started; });
  Step();
  State().PauseGame(true);
  // Frames are counted by hand because game time stands still. At 60 per second, 120 of them are
  // two seconds, four times the wait for the event.
  for (int i = 0; i < 120; ++i) Step();
  EXPECT_EQ(started, 0);
  State().PauseGame(false);
  // Only now does the half-second wait run on, and 0.6 s is enough to finish it.
  StepSeconds(0.6f);
  EXPECT_EQ(started, 1);
}

}  // namespace
