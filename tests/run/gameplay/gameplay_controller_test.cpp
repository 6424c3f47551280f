/*
 * Checks how the run controller sets a run up and ends it: the values each game mode writes into
 * `Conf`, the bike and upgrades applied, the time trial's end, and what extra time, continue and
 * refill give back. A test loads a scene, lets at least one frame run so that the components have
 * started, and then reads `Conf` and the controller. Vehicle settings are stored before
 * `StartRun`, because they are applied while the scene starts.
 */
#include <gtest/gtest.h>

#include "run/gameplay/run_fixture.hpp"
#include "src/economy/vehicle_upgrades.hpp"

namespace {

using run_testing::RunFixture;
using game::Conf;
using game::GameMode;

class RunController : public RunFixture {};

TEST_F(RunController, EachGameModeWritesItsRulesIntoTheTuningRecord) {
  StartRun(10);
  Step();
  game::LoadingSettings::freeRideTrafficFlow = 0.5f;
  struct Row {
    GameMode mode;
    int oppositeLanes;
    float duration;
    bool immortal;
    int spawnOnTrack;
    int maxEnemies;
  };
  const Row rows[] = {
      {GameMode::OneWay, 0, -1.0f, false, Conf::levelsMinEnemiesOnTrack, Conf::levelsMinEnemyNumber},
      {GameMode::TwoWay, 2, -1.0f, false, Conf::levelsMinEnemiesOnTrack, Conf::levelsMinEnemyNumber},
      {GameMode::TimeTrial, 0, 90.0f, true, Conf::levelsMinEnemiesOnTrack, Conf::levelsMinEnemyNumber},
      {GameMode::FreeRide, 0, -1.0f, true, 1, 22},  // 0.5 x 3 and 0.5 x 45, truncated
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    // A real distance is put back for each mode, so the -1 expected below must have been written
    // by the call.
    Conf::distanceToDrive = 5000;
    Run().SetCurrentGameMode(row.mode);
    EXPECT_EQ(Conf::oppositeLanesAmount, row.oppositeLanes);
    EXPECT_EQ(Conf::durationTimeLevel, row.duration);
    EXPECT_EQ(Conf::immortal, row.immortal);
    EXPECT_EQ(Conf::enemyNumberSpawnOnTrack, row.spawnOnTrack);
    EXPECT_EQ(Conf::maxEnemyNumber, row.maxEnemies);
    EXPECT_EQ(Conf::distanceToDrive, -1);
    EXPECT_EQ(Run().originalTimeForLevel, row.duration);
    EXPECT_EQ(Run().CurrentGameMode(), row.mode);
  }
}

TEST_F(RunController, TheVehicleIsAppliedWithItsUpgradesAndTheCharactersLives) {
  engine::Settings::SetInt(game::VehicleUpgrades::KeyOf(5, 0), 5);  // Vehicle6, speed level 5
  game::Values::character.SetValue(6);
  game::LoadingSettings::vehicleType = game::PlayerVehicleType::Vehicle6;
  StartRun(10);
  Step();
  EXPECT_FLOAT_EQ(Conf::maxSpeed, 230.0f);
  EXPECT_FLOAT_EQ(Conf::acceleration, 0.4375f);
  EXPECT_FLOAT_EQ(Conf::minSpeed, 15.53428f);
  EXPECT_EQ(Conf::lives, 3);  // the character's vitality, not the vehicle's lives
  EXPECT_EQ(Run().CurrentPlayerVehicle(), game::PlayerVehicleType::Vehicle6);
}

TEST_F(RunController, AVehicleIndexWithoutABikeFallsBackToTheFirstBike) {
  engine::Settings::SetInt("vehicle", 42);  // read back clamped to the last bike
  StartRun(10);
  Step();
  EXPECT_EQ(game::PlayerCarsManager::Instance()->CarObject()->Name(), "Bike9(Clone)");
  EXPECT_GT(Bike().maxSpeed, 0.0f);

  game::PlayerCarsManager& cars = *game::PlayerCarsManager::Instance();
  // Neither index has a bike, yet both calls return true and build Bike0. The saved index above
  // took another path: it was clamped to the last bike, Bike9.
  for (int id : {42, -1}) {
    ASSERT_TRUE(cars.SetPlayerVehicle(id));
    EXPECT_EQ(cars.CarObject()->Name(), "Bike0(Clone)");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Vehicles/Bike42\""));
  // A valid index still works after the fallbacks.
  ASSERT_TRUE(cars.SetPlayerVehicle(3));
  EXPECT_EQ(cars.CarObject()->Name(), "Bike3(Clone)");
}

TEST_F(RunController, TheTimeTrialEndsAfterNinetySecondsAndExtraTimeGivesFifteenMore) {
  StartRun(10, GameMode::TimeTrial);
  Step();
  int gameOvers = 0;
  game::GameplayController::OnGameOver.Add([&] { ++gameOvers; });
  // The timer starts about 3.5 s into the scene, not with its first frame.
  StepSeconds(3.6f);
  EXPECT_TRUE(log.Contains("[StartTimer]"));
  StepSeconds(10.0f);
  // The time left is cut to whole seconds: with 10.1 s passed, 79.9 s remain and 79 is reported.
  EXPECT_EQ(Run().GetTimeToEndLevel(), static_cast<int>(90.0f - Run().passedTime));
  ASSERT_TRUE(StepUntil([&] { return gameOvers > 0; }, 85.0f));
  EXPECT_TRUE(Run().gameOver);
  EXPECT_TRUE(Run().isEndOfTime);
  EXPECT_GE(Run().passedTime, 90.0f);
  // The end is noticed on a frame, so the time may overshoot by up to two frames of 1/60 s.
  EXPECT_LT(Run().passedTime, 90.0f + 2.0f / 60.0f);

  Run().AdditionalTime();
  EXPECT_FALSE(Run().gameOver);
  EXPECT_FLOAT_EQ(Conf::durationTimeLevel, 15.0f);
  StepSeconds(5.0f);
  // The total carries on from the first period, 90 + 5 = 95, although the level time is now only
  // 15.
  EXPECT_EQ(Run().GetTotalPassedTime(), 95);
  // Ten of the 15 extra seconds are left, so a limit of 11 is enough for the second game over.
  ASSERT_TRUE(StepUntil([&] { return gameOvers > 1; }, 11.0f));
  EXPECT_EQ(gameOvers, 2);
}

TEST_F(RunController, WithoutATimerTheTimeLeftReadsMinusOne) {
  StartRun(10, GameMode::TwoWay);
  StepSeconds(5.0f);
  EXPECT_EQ(Run().GetTimeToEndLevel(), -1);
  Run().AdditionalTime();  // only after the level time ran out
  EXPECT_EQ(Conf::durationTimeLevel, -1.0f);
}

TEST_F(RunController, ContinueAndRefillGiveALife) {
  StartRun(10);
  Step();
  Conf::lives = 0;
  Run().gameOver = true;
  Run().Continue();
  EXPECT_FALSE(Run().gameOver);
  // Each call adds one life: `Continue` goes from 0 to 1, `RefillHealth` from 1 to 2.
  EXPECT_EQ(Conf::lives, 1);
  Run().gameOver = true;
  Run().RefillHealth(true);
  EXPECT_FALSE(Run().gameOver);
  EXPECT_EQ(Conf::lives, 2);
  StepSeconds(5.1f);
  EXPECT_TRUE(Run().checkVehicleSpeed);
}

TEST_F(RunController, ProgressIsOneWhileNoDistanceEndsTheRun) {
  StartRun(10);
  Step();
  EXPECT_EQ(Conf::distanceToDrive, -1);
  EXPECT_FLOAT_EQ(Run().Progress(), 1.0f);
  // Zero is a separate case from -1: progress reads 0 instead of 1, with no division by zero
  // showing through.
  Conf::distanceToDrive = 0;
  EXPECT_FLOAT_EQ(Run().Progress(), 0.0f);
}

}  // namespace
