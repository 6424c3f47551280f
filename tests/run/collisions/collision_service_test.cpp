/*
 * Drives a run up to speed, then hands crashes straight to the collision service and checks what
 * they cost: lives, speed, control of the bike, sounds, the traffic car held by the crash, and
 * whether the run ends or restarts. Most tests begin with DriveWithLives, which also subscribes
 * the counters, and then step time past the service's delays. Lives, score and run state are
 * shared by the game, so they are read back directly after a crash.
 */
#include <gtest/gtest.h>

#include "src/monetization/bridge/plugins_binding.hpp"

#include <functional>
#include <string>

#include "run/gameplay/run_fixture.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/gui_controller.hpp"

namespace {

using run_testing::RunFixture;
using Sound = game::SoundController::SoundType;

class CollisionRules : public RunFixture {
 protected:
  // A run on level 10 with the bike at speed, the throttle held, and `lives` lives.
  void DriveWithLives(int lives, game::GameMode mode = game::GameMode::OneWay) {
    StartRun(10, mode);
    Step();
    // Set after the run has started, so that a value written during the start cannot replace it.
    game::Conf::lives = lives;
    Hold();
    // A failed ASSERT leaves only this helper, not the test body, and the counters below would
    // then stay unsubscribed.
    ASSERT_TRUE(StepUntil([] { return Bike().speed >= 60.0f; }, 20.0f));
    game::GameplayController::OnGameOver.Add([this] { ++gameOvers; });
    game::GameplayController::LostLife.Add([this](int left) { lostLives.push_back(left); });
  }
  static int Played(Sound type) { return game::SoundController::Instance()->PlayedCount(type); }
  static void CrashBarrier() { Collisions().RegisterCollision(game::Layers::BarrierCrashLayer()); }
  // A null car stands for the police car: the crash counts, but there is no traffic car to slow
  // down or hold.
  static void CrashCar(game::EnemyCarControler* car) {
    Collisions().RegisterCollision(game::Layers::EnemyCarLayer(), car);
  }
  static game::GuiController& Gui() { return *game::GuiController::Instance(); }

  int gameOvers = 0;
  std::vector<int> lostLives;
};

struct Route {
  const char* name;
  bool withCar;      // a traffic car (else the police, or a crash barrier)
  bool barrier;
};
constexpr Route kRoutes[] = {
    {"crash barrier", false, true},
    {"traffic car", true, false},
    {"police car", false, false},
};

// Runs the same expectations for the three kinds of crash; the checks on the car apply only to the
// traffic car route.
class CrashWithLivesLeft : public CollisionRules, public ::testing::WithParamInterface<Route> {};

TEST_P(CrashWithLivesLeft, CostsALifeAndRestartsTheBikeOneSecondLater) {
  const Route& route = GetParam();
  DriveWithLives(3);
  // The car does 20 against the bike's 60 or more, a gap wide enough for the hard crash sound.
  game::EnemyCarControler* car = route.withCar ? MakeCar(AheadOfBike(1.0f), 20.0f) : nullptr;
  if (route.barrier) {
    CrashBarrier();
  } else {
    CrashCar(car);
  }

  EXPECT_EQ(game::Conf::lives, 2);
  EXPECT_EQ(lostLives, std::vector<int>{2});
  EXPECT_FLOAT_EQ(Bike().speed, 50.0f);
  EXPECT_TRUE(Bike().isVehicleInactive);
  EXPECT_TRUE(Bike().steerLocked);
  EXPECT_FALSE(Score().allowCountDistance);
  EXPECT_EQ(Played(Sound::CrashHard), 1);
  if (car) {
    // Half of the bike's speed after the crash: 50 / 2 = 25.
    EXPECT_FLOAT_EQ(car->TrackController()->speed, 25.0f);
    EXPECT_TRUE(car->dontDestroy);
    // The bike's model now hangs under the car's body, which is why the car is marked dontDestroy:
    // recycling it would take the model along. Both are undone at the restart.
    EXPECT_EQ(Bike().model->GetTransform().Parent(), &car->RigidBody()->GetTransform());
  }

  // The two waits add up to 1.05 s and so bracket the one-second restart: still inactive at 0.9 s,
  // riding again just after 1 s.
  StepSeconds(0.9f);
  EXPECT_TRUE(Bike().isVehicleInactive);
  StepSeconds(0.15f);
  EXPECT_FALSE(Bike().isVehicleInactive);
  EXPECT_FALSE(Bike().steerLocked);
  EXPECT_TRUE(Score().allowCountDistance);
  // The bike comes back invincible, so the restart itself does not lead straight into another
  // crash.
  EXPECT_TRUE(PowerUps().isInvicible);
  EXPECT_EQ(Bike().model->GetTransform().Parent(), &Bike().MovingTransform()->GetTransform());
  if (car) {
    EXPECT_FALSE(car->dontDestroy);
    EXPECT_FALSE(car->GetGameObject().ActiveSelf());  // back in the traffic pool
  }
  EXPECT_EQ(gameOvers, 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, CrashWithLivesLeft, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) {
                           std::string name = info.param.name;
                           // Test names may not contain spaces, so "crash barrier" becomes
                           // "crashbarrier".
                           std::erase(name, ' ');
                           return name;
                         });

TEST_F(CollisionRules, ACarOrPoliceCrashOnTheLastLifeEndsTheRunAtOnce) {
  DriveWithLives(1);
  CrashCar(nullptr);  // the police car
  EXPECT_EQ(game::Conf::lives, 0);
  EXPECT_TRUE(Run().gameOver);
  EXPECT_EQ(gameOvers, 1);
  StepSeconds(2.0f);
  EXPECT_TRUE(Bike().isVehicleInactive);  // no restart without a continue
  EXPECT_LT(Bike().speed, 50.0f);         // the crashed bike slows to a stop
}

TEST_F(CollisionRules, ACrashBarrierOnTheLastLifeGoesToTheContinueOfferAndTheContinueRestartsTheBike) {
  DriveWithLives(1);
  bool locked = false;
  State().SteerStateChange.Add([&](bool value) { locked = value; });
  CrashBarrier();
  EXPECT_TRUE(Run().gameOver);
  // The run is flagged as over at once, but OnGameOver is held back while a continue may still be
  // offered.
  EXPECT_EQ(gameOvers, 0);
  EXPECT_TRUE(locked);
  // The offer appears between 1.4 s and 1.6 s after the crash; the two waits check both sides of
  // that delay.
  StepSeconds(1.4f);
  EXPECT_EQ(Gui().actualBoard, game::GuiController::BoardType::Gameplay);
  StepSeconds(0.2f);
  EXPECT_EQ(Gui().actualBoard, game::GuiController::BoardType::VideoAds);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(gameOvers, 0);

  Gui().HideVideoBoardAndRespawn();  // the continue was taken
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // Taking the continue starts the one-second restart, so time must be running again before this
  // wait. The life comes back with it: 0 becomes 1.
  StepSeconds(1.05f);
  EXPECT_FALSE(Run().gameOver);
  EXPECT_EQ(game::Conf::lives, 1);
  EXPECT_FALSE(locked);
  // The bike really restarts: steering, model and scoring come back.
  EXPECT_FALSE(Bike().isVehicleInactive);
  EXPECT_FALSE(Bike().steerLocked);
  EXPECT_TRUE(Score().allowCountDistance);
  EXPECT_EQ(Bike().model->GetTransform().Parent(), &Bike().MovingTransform()->GetTransform());
  // totalShift falls as the bike rides on, so progress shows as a value more than 1 below this
  // one.
  const float shift = Bike().totalShift;
  Hold();
  StepSeconds(1.0f);
  EXPECT_LT(Bike().totalShift, shift - 1.0f);
}

TEST_F(CollisionRules, ACrashBarrierOnTheLastLifeEndsTheRunWhenNoContinueIsOffered) {
  DriveWithLives(1);
  game::PluginsBinding::gameOverProtectionInterval = 0;  // the bridge offers no continue
  CrashBarrier();
  // The same wait that would bring up the offer now ends in OnGameOver.
  StepSeconds(1.6f);
  EXPECT_EQ(gameOvers, 1);
}

TEST_F(CollisionRules, AtMostOneCrashRegistersPerSecond) {
  DriveWithLives(5);
  struct Row {
    float sinceLast;
    bool counts;
  };
  const Row rows[] = {{0.9f, false}, {1.0f, false}, {1.01f, true}};  // the interval must be more than 1 s
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sinceLast);
    const int lives = game::Conf::lives;
    // Moves the last crash back in time instead of stepping the run. Over the three rows the lives
    // go 5, 5, 5 and then 4.
    Collisions().lastCollisionTime = Now() - row.sinceLast;
    CrashCar(nullptr);
    EXPECT_EQ(game::Conf::lives, row.counts ? lives - 1 : lives);
  }
}

TEST_F(CollisionRules, CarCrashSoundIsLightWhenTheSpeedsAreClose) {
  DriveWithLives(5);
  // The bike is 29 faster than the car, close enough for the light sound; the routes above, at
  // least 40 apart, play the hard one.
  game::EnemyCarControler* car = MakeCar(AheadOfBike(1.0f), Bike().speed - 29.0f);
  CrashCar(car);
  EXPECT_EQ(Played(Sound::CrashLight), 1);
  EXPECT_EQ(Played(Sound::CrashHard), 0);
}

TEST_F(CollisionRules, ACrashAfterGameOverRaisesNothingAndHoldsNoFurtherCar) {
  DriveWithLives(1);
  game::EnemyCarControler* first = MakeCar(AheadOfBike(1.0f), 40.0f);
  CrashCar(first);
  ASSERT_EQ(gameOvers, 1);
  // Waits well past the one-second limit between crashes, so that it is the finished run, not that
  // limit, which makes the next crashes count for nothing.
  StepSeconds(2.0f);
  game::EnemyCarControler* second = MakeCar(AheadOfBike(1.0f), 40.0f);
  const int hard = Played(Sound::CrashHard);
  CrashCar(second);
  CrashBarrier();
  EXPECT_EQ(gameOvers, 1);
  EXPECT_EQ(Played(Sound::CrashHard), hard);
  EXPECT_FALSE(second->dontDestroy);
  EXPECT_EQ(Bike().CollisionEnemy(), first);

  // A continue releases the held car back to the traffic.
  Run().Continue();
  // Run after Continue has taken the run out of game over. The held car then loses its mark, goes
  // inactive and is forgotten by the bike.
  Collisions().Restart();
  EXPECT_FALSE(first->dontDestroy);
  EXPECT_FALSE(first->GetGameObject().ActiveSelf());
  EXPECT_EQ(Bike().CollisionEnemy(), nullptr);
}

TEST_F(CollisionRules, ACrashBarrierCostsNothingOnceTheLevelIsCompleted) {
  StartRun(1);
  Step();
  game::Conf::lives = 2;
  Hold();
  ASSERT_TRUE(StepUntil([] { return Bike().Finished(); }, 60.0f));
  CrashBarrier();
  EXPECT_EQ(game::Conf::lives, 2);
  EXPECT_FALSE(Bike().isVehicleInactive);
  EXPECT_EQ(Played(Sound::CrashHard), 0);
  game::EnemyCarControler* car = MakeCar(AheadOfBike(1.0f), 40.0f);
  CrashCar(car);
  EXPECT_EQ(game::Conf::lives, 2);
  // The car is still slowed to half the bike's speed, although the crash no longer costs a life.
  EXPECT_FLOAT_EQ(car->TrackController()->speed, Bike().speed / 2.0f);
}

TEST_F(CollisionRules, ImmortalModesLoseNoLifeAndAlwaysRestart) {
  DriveWithLives(1, game::GameMode::TimeTrial);
  CrashCar(nullptr);
  // The single life survives the crash, so the run takes the restart path rather than the game
  // over one.
  EXPECT_EQ(game::Conf::lives, 1);
  EXPECT_FALSE(Run().gameOver);
  StepSeconds(1.05f);
  EXPECT_FALSE(Bike().isVehicleInactive);
}

TEST_F(CollisionRules, ASideBarrierEndsOnlyWithTheBarrierLastTouched) {
  DriveWithLives(3);
  // The two parked cars serve only as sources of distinct colliders.
  game::EnemyCarControler* a = MakeCar(AheadOfBike(50.0f), 0.0f);
  game::EnemyCarControler* b = MakeCar(AheadOfBike(60.0f), 0.0f);
  engine::Collider& first = *a->mainCollider;
  engine::Collider& second = *b->mainCollider;
  Collisions().BarrierCollision(true, first);
  Collisions().BarrierCollision(true, second);
  // The second barrier has replaced the first as the current one, so the end of the first contact
  // is ignored and the state stays set.
  Collisions().BarrierCollision(false, first);
  EXPECT_TRUE(Bike().barrierCollision);
  Collisions().BarrierCollision(false, second);
  EXPECT_FALSE(Bike().barrierCollision);
}

}  // namespace
