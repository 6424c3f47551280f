#include <gtest/gtest.h>

#include "run/gameplay/run_fixture.hpp"
#include "src/run/collisions/close_overtakes_observer.hpp"

namespace {

using run_testing::RunFixture;
using engine::Vector3;

// The run score with the bike held still off the road: the test sets the speed and the shift and
// moves the body itself, one frame at a time.
class RunScore : public RunFixture {
 protected:
  void Begin(game::GameMode mode) {
    StartRun(10, mode);
    StepSeconds(3.6f);  // past the run start
    ASSERT_TRUE(Score().allowCountDistance);
    Bike().finished = true;  // no end-of-road coast
    Bike().currentElement = nullptr;
    Step();
  }
  // Scores one frame in which the body moves `d` forward at `speed` with `shift`.
  float ScoreOneFrame(float speed, float shift, float d) {
    Bike().speed = speed;
    Bike().totalShift = shift;
    engine::Rigidbody* body = Bike().VehiclePhysicsBody();
    body->SetPosition(body->Position() + Vector3{0.0f, 0.0f, d});
    const float before = Score().Score();
    Step();
    return Score().Score() - before;
  }
};

struct ScoreRow {
  const char* name;
  float speed;
  float shift;
  float factor;  // of d / 7
};

TEST_F(RunScore, OneWayFramesScoreByTheSpeedBands) {
  Begin(game::GameMode::OneWay);
  const float highSpeed = game::PlayerVehicleControler::kHighSpeed * 0.97f;  // miles are shown
  const ScoreRow rows[] = {
      {"below 60 km/h", 37.0f, 0.0f, 0.0f},
      {"exactly 60 km/h", game::PlayerVehicleControler::kScoringSpeed, 0.0f, 1.0f},
      {"just below high speed", highSpeed - 0.01f, 0.0f, 1.0f},
      {"high speed", highSpeed, 0.0f, 5.0f},
      {"high speed on the far left", highSpeed, -11.5f, 5.0f},  // one-way roads have no opposing lanes
  };
  for (const ScoreRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(ScoreOneFrame(row.speed, row.shift, 2.0f), row.factor * 2.0f / 7.0f, 1e-4f);
  }
  EXPECT_TRUE(Score().HighSpeedDrive());
  EXPECT_FALSE(Score().OpposingLaneDrive());
}

TEST_F(RunScore, TwoWayFramesScoreTheOpposingLanesBonus) {
  Begin(game::GameMode::TwoWay);
  const float highSpeed = game::PlayerVehicleControler::kHighSpeed * 0.97f;
  const ScoreRow rows[] = {
      {"below 60 km/h, even in the opposing lanes", 37.0f, -5.0f, 0.0f},
      {"opposing lanes", 50.0f, -5.0f, 5.0f},
      {"high speed in the opposing lanes", highSpeed, -5.0f, 25.0f},
  };
  for (const ScoreRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(ScoreOneFrame(row.speed, row.shift, 2.0f), row.factor * 2.0f / 7.0f, 1e-4f);
  }
  EXPECT_TRUE(Score().OpposingLaneDrive());
}

TEST_F(RunScore, ABonusStretchClosesAtTheEndOfTheFrameItsStateWentFalse) {
  Begin(game::GameMode::OneWay);
  for (int i = 0; i < 60; ++i) ScoreOneFrame(70.0f, 0.0f, 1.0f);
  EXPECT_TRUE(Score().HighSpeedDrive());
  EXPECT_NEAR(Score().PassedHighSpeedTime(), 59.0f / 60.0f, 1e-3f);
  EXPECT_EQ(Score().HighSpeedTime(), 0.0f);
  ScoreOneFrame(50.0f, 0.0f, 1.0f);
  EXPECT_FALSE(Score().HighSpeedDrive());
  // The stretch closed at this frame's end with the time counted up to its last check.
  EXPECT_NEAR(Score().HighSpeedTime(), 59.0f / 60.0f, 1e-3f);
  EXPECT_EQ(Score().PassedHighSpeedTime(), 0.0f);
  EXPECT_EQ(Score().HighSpeedCoins(), engine::Mathf::RoundToInt(Score().HighSpeedTime() * 3.0f));
}

TEST_F(RunScore, MovementWhileCountingIsOffIsNeverCounted) {
  Begin(game::GameMode::OneWay);
  Score().allowCountDistance = false;
  const float driven = Score().drivenDistance;
  ScoreOneFrame(70.0f, 0.0f, 50.0f);  // the jump of a restart
  Score().allowCountDistance = true;
  ScoreOneFrame(70.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(Score().drivenDistance, driven + 1.0f);
}

TEST_F(RunScore, CloseOvertakesScoreRisingCombosThatCrashesAndPlainPassesBreak) {
  Begin(game::GameMode::OneWay);
  Bike().speed = 60.0f;
  int raised = 0;
  game::PlayerVehicleControler::OnCloseOvertake.Add([&] { ++raised; });
  game::EnemyCarControler* cars[4];
  for (auto*& car : cars) car = MakeCar(AheadOfBike(500.0f), 30.0f);
  const auto overtake = [&](game::EnemyCarControler* car) {
    const float before = Score().Score();
    Score().AddCloseOvertake(car);
    Score().AddCloseOvertake(car);  // no duplicates
    Score().FinishCloseOvertake(car);
    return Score().Score() - before;
  };
  EXPECT_FLOAT_EQ(overtake(cars[0]), 100.0f);
  EXPECT_FLOAT_EQ(overtake(cars[1]), 200.0f);
  EXPECT_FLOAT_EQ(overtake(cars[2]), 300.0f);
  EXPECT_EQ(Score().CloseOvertakesCombo(), 3);
  Score().CancelCloseOvertake(cars[3]);  // a crash
  EXPECT_FLOAT_EQ(overtake(cars[3]), 100.0f);
  EXPECT_FLOAT_EQ(overtake(cars[0]), 200.0f);
  Score().SetPassedVehicles(Score().PassedVehicles() + 1);
  Score().SetPassedVehicles(Score().PassedVehicles() + 1);
  EXPECT_EQ(Score().CloseOvertakesCombo(), 2);
  Score().SetPassedVehicles(Score().PassedVehicles() + 1);  // a third car passed, not closely
  EXPECT_EQ(Score().CloseOvertakesCombo(), 0);
  EXPECT_EQ(Score().PassedVehicles(), 0);
  EXPECT_FLOAT_EQ(overtake(cars[1]), 100.0f);
  EXPECT_EQ(Score().CloseOvertakesTotal(), 6);
  EXPECT_EQ(raised, 6);
  EXPECT_EQ(Score().CloseOvertakesCoins(), 30);
}

TEST_F(RunScore, ACloseOvertakeCountsNothingWhenTheBikeIsNotFastAndUnharmed) {
  Begin(game::GameMode::OneWay);
  game::EnemyCarControler* car = MakeCar(AheadOfBike(500.0f), 30.0f);
  struct Gate {
    const char* name;
    void (*apply)();
  };
  const Gate gates[] = {
      {"invincible", [] { PowerUps().isInvicible = true; }},
      {"below 60 km/h", [] { Bike().speed = 37.0f; }},
      {"touching a barrier", [] { Bike().barrierCollision = true; }},
      {"crashed", [] { Bike().isVehicleInactive = true; }},
  };
  for (const Gate& gate : gates) {
    SCOPED_TRACE(gate.name);
    PowerUps().isInvicible = false;
    Bike().speed = 60.0f;
    Bike().barrierCollision = false;
    Bike().isVehicleInactive = false;
    gate.apply();
    Score().AddCloseOvertake(car);
    Score().FinishCloseOvertake(car);
    EXPECT_EQ(Score().CloseOvertakesCombo(), 0);
    EXPECT_EQ(Score().CloseOvertakeCandidates(), 0u);
  }
}

TEST_F(RunScore, APlayerPassingThroughACarsVolumeIsACloseOvertake) {
  Begin(game::GameMode::OneWay);
  Bike().speed = 60.0f;
  game::EnemyCarControler* car = MakeCar(AheadOfBike(20.0f), 30.0f);
  engine::GameObject* volume = engine::GameObject::Create("CloseOvertake", &car->GetTransform());
  volume->SetLayer(game::Layers::CloseOvertakeLayer());
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {8.0f, 3.0f, 8.0f};
  volume->AddComponent<game::CloseOvertakesObserver>()->vehicleController = car;
  engine::Rigidbody* body = Bike().VehiclePhysicsBody();
  const Vector3 start = body->Position();
  for (int i = 1; i <= 40; ++i) {
    Bike().speed = 60.0f;
    body->SetPosition(start + body->GetTransform().Forward() * static_cast<float>(i));
    Step(1, 0.02f);
  }
  EXPECT_EQ(Score().CloseOvertakesTotal(), 1);
}

TEST_F(RunScore, CoinsPerCategory) {
  Begin(game::GameMode::OneWay);
  Score().drivenDistance = 1000.0f;
  EXPECT_FLOAT_EQ(Score().RealDistance(), 0.278f);
  EXPECT_EQ(Score().DistanceCoins(), 25);  // 25.02
  EXPECT_EQ(Score().CoinsTotal(), Score().DistanceCoins() + Score().HighSpeedCoins() + Score().OpposingLaneCoins() +
                                      Score().StuntsCoins() + Score().CloseOvertakesCoins());
}

}  // namespace

namespace {

// The score before and after the run's start (3.5 s after the scene starts).
class RunStartScore : public RunFixture {
 protected:
  void SetUp() override {
    StartRun(10, game::GameMode::OneWay);
    StepSeconds(1.0f);
    ASSERT_FALSE(Score().allowCountDistance);
  }
  static float CloseOvertake() {
    Bike().speed = 60.0f;
    game::EnemyCarControler* car = MakeCar(AheadOfBike(500.0f), 30.0f);
    const float before = Score().Score();
    Score().AddCloseOvertake(car);
    Score().FinishCloseOvertake(car);
    return Score().Score() - before;
  }
};

// A game over before the start (the last life lost on the first pieces' traffic): the start
// neither resets the score it ended with nor scores the crashed bike afterwards.
TEST_F(RunStartScore, AGameOverBeforeTheStartIsNeitherResetNorCounted) {
  game::Conf::lives = 0;
  Run().GameOver();
  StepSeconds(3.0f);  // past the start
  EXPECT_FALSE(Score().allowCountDistance);
  engine::Rigidbody* body = Bike().VehiclePhysicsBody();
  Bike().speed = 70.0f;
  for (int i = 0; i < 30; ++i) {
    body->SetPosition(body->Position() + Vector3{0.0f, 0.0f, 2.0f});
    Step();
  }
  EXPECT_EQ(Score().Score(), 0.0f);
  EXPECT_EQ(Score().drivenDistance, 0.0f);
}

// Nothing counts before the start, so the start has no points to wipe; from the start on a
// close overtake counts.
TEST_F(RunStartScore, NoCloseOvertakeCountsBeforeTheStart) {
  int raised = 0;
  game::PlayerVehicleControler::OnCloseOvertake.Add([&] { ++raised; });
  EXPECT_EQ(CloseOvertake(), 0.0f);
  EXPECT_EQ(Score().CloseOvertakesCombo(), 0);
  StepSeconds(2.6f);
  ASSERT_TRUE(Score().allowCountDistance);
  EXPECT_FLOAT_EQ(CloseOvertake(), 100.0f);
  EXPECT_EQ(raised, 1);
}

}  // namespace
