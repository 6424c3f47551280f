/*
 * Checks how boosts and the invincibility after a crash begin, last and end within a running game.
 * The tests start a run, then trigger boosts through a crash, the manager's methods, the HUD
 * timers or the jet start, and collect the finished events in order. Invincibility ends in two
 * stages: a wait of three seconds of game time, then a wait until the collision list is empty. The
 * jet start begins when the time offers are hidden at the run's start, so it has to be enabled
 * before that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "run/gameplay/run_fixture.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/screens/timers_controller.hpp"

namespace {

using run_testing::RunFixture;
using Kind = game::UpgradesController::UpgradeType;

class PowerUpState : public RunFixture {
 protected:
  // A run on level 10 with the throttle held, crashed once into a crash barrier and restarted, so
  // the bike has just become invincible.
  void CrashAndRestart() {
    StartRun(10);
    Step();
    game::Conf::lives = 3;
    Hold();
    // The bike is brought up to speed first, so the crash happens in a moving run.
    ASSERT_TRUE(StepUntil([] { return Bike().speed >= 60.0f; }, 20.0f));
    // Added before the crash, so that an end of the shield cannot be missed.
    PowerUps().eventPowerUpFinished.Add([this](Kind kind) { finished.push_back(kind); });
    Collisions().RegisterCollision(game::Layers::BarrierCrashLayer());
    ASSERT_TRUE(StepUntil([] { return !Bike().isVehicleInactive; }, 1.5f));
    // Taken on the first frame on which the bike is active again; the three seconds are measured
    // from here.
    restartTime = Now();
  }
  [[nodiscard]] int ShieldEnds() const {
    int count = 0;
    // Other boosts report through the same event, so only the shield's ends are counted.
    for (Kind kind : finished) count += kind == Kind::Shield ? 1 : 0;
    return count;
  }
  std::vector<Kind> finished;
  float restartTime = 0.0f;
};

TEST_F(PowerUpState, InvincibilityAfterARestartLastsThreeSecondsWithoutContacts) {
  CrashAndRestart();
  EXPECT_TRUE(PowerUps().isInvicible);
  // This flag means that the ending is under way, not that it is over: it is set while the bike is
  // still invincible.
  EXPECT_TRUE(PowerUps().isFinishedInvicible);
  EXPECT_TRUE(Score().shieldActive);
  ASSERT_TRUE(StepUntil([] { return !PowerUps().isInvicible; }, 4.0f));
  // The tolerance is two frames at 60 frames per second.
  EXPECT_NEAR(Now() - restartTime, 3.0f, 2.0f / 60.0f);
  EXPECT_EQ(ShieldEnds(), 1);
  EXPECT_FALSE(Score().shieldActive);
}

TEST_F(PowerUpState, InvincibilityLastsUntilEveryContactMadeMeanwhileHasEnded) {
  CrashAndRestart();
  // A traffic car rides along inside the bike's trigger for 4 s, then falls behind.
  game::EnemyCarControler* car = MakeCar(Bike().MovingTransform()->Position(), 0.0f);
  const float rideUntil = restartTime + 4.0f;
  while (Now() < rideUntil) {
    // The bike keeps driving with the throttle held, so the car is put back on it before each
    // frame to keep the contact alive.
    car->GetTransform().SetPosition(Bike().MovingTransform()->Position());
    Step();
  }
  EXPECT_TRUE(PowerUps().isInvicible);
  EXPECT_TRUE(Collisions().IsListNotEmpty());
  // The car is no longer moved along, so the bike drives out of it and the contact ends by itself.
  ASSERT_TRUE(StepUntil([] { return !PowerUps().isInvicible; }, 1.0f));
  EXPECT_FALSE(Collisions().IsListNotEmpty());
  EXPECT_EQ(ShieldEnds(), 1);
}

TEST_F(PowerUpState, ContactsThatAreSwitchedOffOrDestroyedLeaveTheList) {
  CrashAndRestart();
  // The cars stand far ahead of the bike, so they enter the list only through the calls below and
  // not by a real collision.
  game::EnemyCarControler* switchedOff = MakeCar(AheadOfBike(300.0f), 0.0f);
  game::EnemyCarControler* disabled = MakeCar(AheadOfBike(320.0f), 0.0f);
  game::EnemyCarControler* destroyed = MakeCar(AheadOfBike(340.0f), 0.0f);
  Collisions().AddColliderToList(*switchedOff->mainCollider);
  Collisions().AddColliderToList(*disabled->mainCollider);
  Collisions().AddColliderToList(*destroyed->mainCollider);
  Collisions().AddColliderToList(*destroyed->mainCollider);  // no duplicates
  EXPECT_EQ(Collisions().ListSize(), 3u);
  // The three-second wait is over by now, so the listed contacts alone keep the bike invincible.
  StepSeconds(3.5f);
  EXPECT_TRUE(PowerUps().isInvicible);
  // Three ways in which a contact can vanish while still listed: its object is switched off, its
  // collider is disabled, or its object is destroyed. The list must drop each of them, or the
  // invincibility would not end.
  switchedOff->GetGameObject().SetActive(false);
  disabled->mainCollider->SetEnabled(false);
  engine::Destroy(&destroyed->GetGameObject());
  ASSERT_TRUE(StepUntil([] { return !PowerUps().isInvicible; }, 0.2f));
  EXPECT_EQ(Collisions().ListSize(), 0u);
}

TEST_F(PowerUpState, APauseDuringTheWaitStretchesIt) {
  CrashAndRestart();
  State().PauseGame(true);
  // 300 frames are five seconds, longer than the whole wait, yet none of it counts while the game
  // is paused.
  for (int i = 0; i < 300; ++i) Step();
  EXPECT_TRUE(PowerUps().isInvicible);
  State().PauseGame(false);
  // 2.5 s of the 3 s wait have now run, so the bike is still invincible; the end must come within
  // the next second.
  StepSeconds(2.5f);
  EXPECT_TRUE(PowerUps().isInvicible);
  ASSERT_TRUE(StepUntil([] { return !PowerUps().isInvicible; }, 1.0f));
}

TEST_F(PowerUpState, TheEndOfInvincibilityRunsOnceAndATurnOnCancelsIt) {
  StartRun(10);
  Step();
  PowerUps().eventPowerUpFinished.Add([this](Kind kind) { finished.push_back(kind); });
  PowerUps().FinishInvincible();  // not invincible: nothing
  EXPECT_FALSE(PowerUps().isFinishedInvicible);
  PowerUps().InvicibleTurnOnAfterCrash();
  StepSeconds(1.0f);
  // If this call restarted or doubled the ending, the event could be raised more than once.
  PowerUps().FinishInvincible();  // already ending: nothing new
  StepSeconds(1.0f);
  PowerUps().InvicibleTurnOn();  // back to invincible, the ending stopped
  EXPECT_FALSE(PowerUps().isFinishedInvicible);
  // The ending begun at 0 s was stopped at 2 s. This runs to 5 s, well past the 3 s at which it
  // would have finished.
  StepSeconds(3.0f);
  EXPECT_TRUE(PowerUps().isInvicible);
  EXPECT_EQ(ShieldEnds(), 0);
  // The timer's end does not end the invincibility at once; it starts the same three-second wait,
  // hence the 3.1 s below.
  game::TimersController::Instance()->EndTimer(Kind::Shield);  // the HUD's shield timer ran out
  StepSeconds(3.1f);
  EXPECT_FALSE(PowerUps().isInvicible);
  EXPECT_EQ(ShieldEnds(), 1);
}

TEST_F(PowerUpState, TheBoostTimersEndTheirBoosts) {
  StartRun(10);
  Step();
  PowerUps().eventPowerUpFinished.Add([this](Kind kind) { finished.push_back(kind); });
  // Set by hand, so that the timer ends below have something to clear without a real pickup.
  PowerUps().isMagnetTurnOn = true;
  PowerUps().isMegaSpeed = true;
  game::TimersController& timers = *game::TimersController::Instance();
  timers.EndTimer(Kind::CoinMagnet);
  timers.EndTimer(Kind::SmallCar);
  timers.EndTimer(Kind::Nitro);
  EXPECT_EQ(finished, (std::vector<Kind>{Kind::CoinMagnet, Kind::SmallCar, Kind::Nitro}));
  EXPECT_FALSE(PowerUps().isMagnetTurnOn);
  EXPECT_FALSE(PowerUps().isMegaSpeed);
}

TEST_F(PowerUpState, ASmallCarBoostShrinksTheBikeOverThirtyStepsAndGrowsItBack) {
  StartRun(10);
  Step();
  engine::Transform& model = Bike().model->GetTransform();
  PowerUps().OnPowerUpPicked(Kind::SmallCar);
  Step(1, 0.02f);
  // Each step moves the current scale i / 30 of the way to the target.
  EXPECT_FLOAT_EQ(model.LocalScale().x, engine::Mathf::Lerp(1.0f, 0.5f, 1.0f / 30.0f));
  Step(30, 0.02f);
  EXPECT_FLOAT_EQ(model.LocalScale().x, 0.5f);
  // More frames must not move the scale once it has reached the target.
  Step(50, 0.02f);
  EXPECT_FLOAT_EQ(model.LocalScale().x, 0.5f);
  PowerUps().OnPowerUpFinished(Kind::SmallCar);
  Step(2, 0.02f);
  EXPECT_LT(model.LocalScale().x, 1.0f);
  // With the two frames before, 33 have passed, enough for the thirty steps back to full size.
  Step(31, 0.02f);
  EXPECT_FLOAT_EQ(model.LocalScale().x, 1.0f);
}

TEST_F(PowerUpState, TheRunStartAndEndSetTheSpawnBookkeeping) {
  StartRun(10);
  Step();
  EXPECT_FALSE(PowerUps().allowSpawn);
  // Spawning is allowed only once the run's start sequence is over, which takes less than these
  // 3.6 s.
  StepSeconds(3.6f);
  EXPECT_TRUE(PowerUps().allowSpawn);
  EXPECT_FLOAT_EQ(PowerUps().deltaPowerUp, 3000.0f);
  EXPECT_EQ(PowerUps().numberPowerUpsToSpawn, (std::array<int, 4>{0, 0, 0, 0}));
  Run().GoToMenu();
  EXPECT_FALSE(PowerUps().allowSpawn);
  EXPECT_TRUE(log.Contains("[HandleeventGameOver]"));
}

TEST_F(PowerUpState, TheJetStartRunsANitroAtTheHighSpeedTimeScale) {
  StartRun(10);
  Step();
  std::vector<Kind> picked;
  PowerUps().eventPowerUpPicked.Add([&](Kind kind) { picked.push_back(kind); });
  PowerUps().eventPowerUpFinished.Add([this](Kind kind) { finished.push_back(kind); });
  game::TimeOffersController& offers = *game::TimeOffersController::Instance();
  offers.jetStartEnabled = true;
  Hold();
  StepSeconds(3.6f);  // the run starts and the offers are hidden
  EXPECT_EQ(picked, std::vector<Kind>{Kind::Nitro});
  EXPECT_TRUE(offers.WaitForTimeOffers());
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.5f);
  EXPECT_TRUE(Bike().pauseAccelerationInputs);
  // Long enough for the nitro to run out, which must restore the time scale and clear both offer
  // flags.
  StepSeconds(10.0f);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(finished, std::vector<Kind>{Kind::Nitro});
  EXPECT_FALSE(offers.WaitForTimeOffers());
  EXPECT_FALSE(offers.JetStartEnabled());
}

// The lane vehicle's hide after the run's start must not start a second jet start.
TEST_F(PowerUpState, ASecondHideStartsNoSecondJetStart) {
  StartRun(10);
  Step();
  std::vector<Kind> picked;
  PowerUps().eventPowerUpPicked.Add([&](Kind kind) { picked.push_back(kind); });
  game::TimeOffersController& offers = *game::TimeOffersController::Instance();
  offers.jetStartEnabled = true;
  Hold();
  StepSeconds(3.6f);
  StepSeconds(5.0f);
  // The first jet start is still running at this point, so a second one would show up as another
  // picked Nitro.
  offers.HideTimeOffers();
  EXPECT_EQ(picked, std::vector<Kind>{Kind::Nitro});
  // 10.5 s have passed since the start sequence, so the first jet start has ended and the wait for
  // the offers with it.
  StepSeconds(5.5f);
  EXPECT_FALSE(offers.WaitForTimeOffers());
}

}  // namespace
