#include <gtest/gtest.h>

#include "run/gameplay/run_fixture.hpp"
#include "src/run/presentation/model_tilt.hpp"

namespace {

using run_testing::RunFixture;
constexpr float kStep = 0.02f;  // frames of one physics step each

class DrivingController : public RunFixture {
 protected:
  void StepPhysics(int steps = 1) { Step(steps, kStep); }
  // Releases the screen; the throttle follows at the next frame's input, after that frame's step.
  void ReleaseNow() {
    Release();
    StepPhysics();
  }
  // Holds the throttle until the bike has at least `target` speed.
  void ReachSpeed(float target) {
    Hold();
    for (int i = 0; i < 2000 && Bike().speed < target; ++i) StepPhysics();
  }
};

TEST_F(DrivingController, StartsStandingAndGainsAThirdOfItsAccelerationPerStepWithoutShifting) {
  StartRun(2);
  StepPhysics();
  ASSERT_TRUE(Bike().SteerLockedForStart());
  const float shiftAtStart = Bike().totalShift;
  EXPECT_FLOAT_EQ(shiftAtStart, 0.25f * Bike().maxShift);
  Hold();  // the finger changes nothing while the bike starts up
  for (int i = 0; i < 20; ++i) {
    const float before = Bike().speed;
    StepPhysics();
    EXPECT_FLOAT_EQ(Bike().speed, before + Bike().acceleration * 0.3f);
    EXPECT_EQ(Bike().totalShift, shiftAtStart);
  }
  ReachSpeed(Bike().minSpeed + Bike().acceleration);
  EXPECT_FALSE(Bike().SteerLockedForStart());
  StepPhysics(5);
  EXPECT_LT(Bike().totalShift, shiftAtStart);  // now moving toward the inner-left position
}

TEST_F(DrivingController, HoldAndReleaseChooseTheInnerShiftPositions) {
  StartRun(2);
  StepPhysics();
  ReachSpeed(60.0f);
  EXPECT_EQ(Bike().laneIndex, 1);
  StepPhysics(200);
  // Standard steering stops within the dead zone of 0.5 around the goal.
  EXPECT_NEAR(Bike().totalShift, -0.25f * Bike().maxShift, 0.5f + 0.05f);
  Release();
  EXPECT_EQ(Bike().laneIndex, 2);
  EXPECT_FLOAT_EQ(Bike().TargetSteer(), 1.0f);
  StepPhysics(200);
  EXPECT_NEAR(Bike().totalShift, 0.25f * Bike().maxShift, 0.5f + 0.05f);
  const float steerBefore = Bike().TargetSteer();
  Release();  // released while released: nothing changes
  EXPECT_EQ(Bike().laneIndex, 2);
  EXPECT_EQ(Bike().TargetSteer(), steerBefore);
}

TEST_F(DrivingController, ReleasedItCruisesBackToItsDefaultSpeed) {
  StartRun(10);
  StepPhysics();
  ReachSpeed(Bike().maxSpeed);
  ReleaseNow();
  const float before = Bike().speed;
  StepPhysics();
  EXPECT_FLOAT_EQ(Bike().speed, engine::Mathf::Lerp(before, Bike().defaultSpeed, 0.01f));
  StepPhysics(600);
  EXPECT_FLOAT_EQ(Bike().speed, Bike().defaultSpeed);
}

TEST_F(DrivingController, FollowsASlowerCarInItsLaneAcrossTheRayRange) {
  StartRun(2);
  StepPhysics();
  ReachSpeed(Bike().maxSpeed);
  ReleaseNow();
  const float enterSpeed = Bike().speed;
  constexpr float kCarSpeed = 30.0f;
  game::EnemyCarControler* car = MakeCar(AheadOfBike(100.0f), kCarSpeed);
  struct Row {
    float hitDistance;
    float share;  // of the speed at first sight; the rest is the car's speed
  };
  const Row rows[] = {
      {30.0f, 1.0f},            // the far end of the ray: the bike keeps its speed
      {20.0f, 11.0f / 21.0f},
      {9.0f, 0.0f},             // at 9 units the bike takes the car's speed
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hitDistance);
    car->GetTransform().SetPosition(AheadOfBike(row.hitDistance + 2.0f));  // the box's back face
    StepPhysics();
    EXPECT_NEAR(Bike().speed, engine::Mathf::Lerp(kCarSpeed, enterSpeed, row.share), 1e-3f);
    EXPECT_FLOAT_EQ(Bike().rayEnterSpeed, enterSpeed);
  }
  // At the car's speed the rule no longer applies: the bike cruises again.
  car->GetTransform().SetPosition(AheadOfBike(7.0f));
  StepPhysics();
  EXPECT_FLOAT_EQ(Bike().speed, engine::Mathf::Lerp(kCarSpeed, Bike().defaultSpeed, 0.01f));
  EXPECT_FLOAT_EQ(Bike().rayEnterSpeed, -1.0f);
  // Holding the screen ignores the car.
  car->GetTransform().SetPosition(AheadOfBike(12.0f));
  Hold();
  StepPhysics();  // the throttle follows the finger at this frame's input
  car->GetTransform().SetPosition(AheadOfBike(12.0f));
  const float held = Bike().speed;
  StepPhysics();
  EXPECT_FLOAT_EQ(Bike().speed, engine::Mathf::Min(held + Bike().acceleration, Bike().maxSpeed));
  EXPECT_FLOAT_EQ(Bike().rayEnterSpeed, -1.0f);
}

TEST_F(DrivingController, WithThePoliceOnItsTailTheBikeKeepsFivePercentAboveTheCar) {
  StartRun(2);
  StepPhysics();
  ReachSpeed(Bike().maxSpeed);
  ReleaseNow();
  game::Police::tail = true;
  game::EnemyCarControler* car = MakeCar(AheadOfBike(100.0f), 30.0f);
  car->GetTransform().SetPosition(AheadOfBike(9.0f + 2.0f));
  StepPhysics();
  EXPECT_FLOAT_EQ(Bike().speed, 1.05f * 30.0f);
}

TEST_F(DrivingController, ACarInAnotherLaneIsNotFollowed) {
  StartRun(2);
  StepPhysics();
  ReachSpeed(Bike().maxSpeed);
  ReleaseNow();
  game::EnemyCarControler* car = MakeCar(AheadOfBike(100.0f), 30.0f, 1);
  car->GetTransform().SetPosition(AheadOfBike(10.0f));
  const float before = Bike().speed;
  StepPhysics();
  EXPECT_FLOAT_EQ(Bike().speed, engine::Mathf::Lerp(before, Bike().defaultSpeed, 0.01f));
}

TEST_F(DrivingController, TheFirstLevelHintFollowsTheLaneOfTheCarAhead) {
  StartRun(1);
  StepPhysics();
  ReachSpeed(30.0f);
  EXPECT_FALSE(Bike().tutorialState.has_value());
  game::EnemyCarControler* car = MakeCar(AheadOfBike(150.0f), 30.0f, 2);
  StepPhysics();
  EXPECT_EQ(Bike().tutorialState, game::TutorialState::TapAndHold);
  car->TrackController()->lane = 1;
  car->GetTransform().SetPosition(AheadOfBike(150.0f));
  StepPhysics();
  EXPECT_EQ(Bike().tutorialState, game::TutorialState::Release);
}

TEST_F(DrivingController, PushingAgainstTheRoadEdgeStopsTheShiftAndShakesEveryStep) {
  StartRun(2);
  StepPhysics();
  ReachSpeed(60.0f);
  Bike().shifts[1] = -1.5f;  // a goal beyond the edge
  StepPhysics(300);
  const auto* tilt = Bike().GetGameObject().GetComponent<game::ModelTilt>();
  const int shakes = tilt->ShakeRequests();
  EXPECT_GT(shakes, 0);
  EXPECT_NEAR(Bike().totalShift, -Bike().maxShift, 0.4f);
  StepPhysics(10);
  EXPECT_EQ(tilt->ShakeRequests(), shakes + 10);
  EXPECT_EQ(Score().Score() >= 0.0f, true);
  EXPECT_EQ(Run().gameOver, false);  // a plain barrier touch costs nothing
}

TEST_F(DrivingController, TouchingASideBarrierBlocksShiftingTowardTheCentre) {
  StartRun(2);
  StepPhysics();
  ReachSpeed(60.0f);
  StepPhysics(200);  // settled left of the centre line
  Bike().barrierCollision = true;
  Release();         // the goal is now right of the centre line
  const float held = Bike().totalShift;
  StepPhysics(50);
  EXPECT_EQ(Bike().totalShift, held);
}

TEST_F(DrivingController, NitroRampsToItsTopSpeedAndBackThroughThePowerUpNotifications) {
  StartRun(10);
  StepPhysics();
  ReachSpeed(Bike().maxSpeed);
  PowerUps().OnPowerUpPicked(game::UpgradesController::UpgradeType::Nitro);
  EXPECT_TRUE(Bike().pauseAccelerationInputs);
  StepPhysics(400);
  EXPECT_FLOAT_EQ(Bike().speed, game::Conf::nitroSpeedMultipler * Bike().maxSpeed);
  EXPECT_TRUE(Bike().pauseAccelerationInputs);
  PowerUps().OnPowerUpFinished(game::UpgradesController::UpgradeType::Nitro);
  StepPhysics(400);
  EXPECT_FALSE(Bike().pauseAccelerationInputs);
  EXPECT_FLOAT_EQ(Bike().speed, Bike().maxSpeed);  // still held: back to top speed
}

TEST_F(DrivingController, ANitroEndedDuringItsRampDoesNotKeepRamping) {
  StartRun(10);
  StepPhysics();
  ReachSpeed(Bike().maxSpeed);
  PowerUps().OnPowerUpPicked(game::UpgradesController::UpgradeType::Nitro);
  StepPhysics(2);
  PowerUps().OnPowerUpFinished(game::UpgradesController::UpgradeType::Nitro);
  StepPhysics(400);
  EXPECT_FALSE(Bike().pauseAccelerationInputs);
  EXPECT_FLOAT_EQ(Bike().speed, Bike().maxSpeed);
}

TEST_F(DrivingController, AfterTheFinishItSlowsByItsAccelerationPerStepDownToTwenty) {
  StartRun(1);
  StepPhysics();
  Hold();
  ASSERT_TRUE(StepUntil([] { return Bike().Finished(); }, 60.0f));
  Release();
  float before = Bike().speed;
  StepPhysics();
  EXPECT_FLOAT_EQ(Bike().speed, before - Bike().acceleration);
  EXPECT_EQ(Bike().Slide(), 1.0f);
  StepPhysics(500);
  EXPECT_FLOAT_EQ(Bike().speed, 20.0f);
  EXPECT_FLOAT_EQ(Bike().Progress(), 1.0f);
}

}  // namespace
