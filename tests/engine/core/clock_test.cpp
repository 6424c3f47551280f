#include <gtest/gtest.h>

#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;

struct StepCounter : Component {
  int steps = 0;
  float lastDelta = 0.0f;
  void FixedUpdate() override {
    ++steps;
    lastDelta = engine::Time::DeltaTime();
  }
};

using ClockTest = testing_support::SceneFixture;

TEST_F(ClockTest, PhysicsStepsCatchUpWithScaledGameTime) {
  auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
  Step(60);  // one second at 60 frames per second: 50 steps of 0.02 s
  EXPECT_EQ(counter->steps, 50);
  EXPECT_FLOAT_EQ(counter->lastDelta, 0.02f);
  engine::Time::SetTimeScale(0.0f);
  Step(60);
  EXPECT_EQ(counter->steps, 50);
  engine::Time::SetTimeScale(1.5f);
  Step(60);
  EXPECT_EQ(counter->steps, 125);
  EXPECT_FLOAT_EQ(engine::Time::GameTime(), 2.5f);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledTime(), 3.0f);
  EXPECT_FLOAT_EQ(engine::Time::RealtimeSinceStartup(), 3.0f);
  EXPECT_EQ(engine::Time::FrameCount(), 180);
}

// The smoothed frame length is game time: it follows the frame length as game time counts it
// (capped, times the time scale), so a pause freezes what moves by it.
TEST_F(ClockTest, SmoothedFrameLengthFollowsTheScaledFrameLength) {
  Step(1, 0.1f);
  EXPECT_FLOAT_EQ(engine::Time::SmoothDeltaTime(), 0.1f);
  Step(1, 0.2f);
  EXPECT_FLOAT_EQ(engine::Time::SmoothDeltaTime(), 0.1f + 0.2f * (0.2f - 0.1f));
  Step(200, 0.05f);
  EXPECT_NEAR(engine::Time::SmoothDeltaTime(), 0.05f, 1e-6f);

  engine::Time::SetTimeScale(0.0f);
  for (int frame = 0; frame < 3; ++frame) {
    Step(1, 0.05f);
    EXPECT_EQ(engine::Time::SmoothDeltaTime(), 0.0f);
  }
  engine::Time::SetTimeScale(1.5f);
  Step(1, 0.05f);
  EXPECT_NEAR(engine::Time::SmoothDeltaTime(), 0.075f, 1e-6f);
  Step(1, 1.0f);  // a stall counts as the longest frame, as in game time
  EXPECT_NEAR(engine::Time::SmoothDeltaTime(), 1.5f * (0.05f + 0.2f * (1.0f / 3.0f - 0.05f)), 1e-6f);
}

TEST_F(ClockTest, InvalidTimeScaleOrStepIsRefused) {
  engine::Time::SetTimeScale(-1.0f);
  engine::Time::SetFixedDeltaTime(0.0f);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

}  // namespace
