/*
 * Puts single pooled traffic cars on a chain of four track pieces and checks how they drive, trade
 * speed, list their neighbours, react to the police and go back to the pool. A test takes its cars
 * through Place, then either advances the engine or calls a car's method directly. What it reads
 * back lies partly on the car (isUsed, oppositeDirection, delta) and partly on the car's mover
 * (piece, lane, progress, speed). Writing a mover's speed or progress by hand sets up a situation
 * without having to drive into it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "src/world/enemy_car_trigger_drive_control.hpp"
#include "world/world_fixture.hpp"

namespace {

using game::EnemyCarControler;
using game::EnemyCarsManager;
using game::PlayerTrackController;
using game::TrackElement;
using world_testing::WorldFixture;

class EnemyCarControlerTest : public WorldFixture {
 protected:
  // One kind of car in six copies makes up the pool, which is why Place asks for type 0 and the
  // pool check expects 6. The chain is built before the traffic, and the closing step runs one
  // frame before a test takes its first car.
  EnemyCarControlerTest() {
    MakeIdleStreaming();
    chain = MakeChain(4);
    traffic = MakeTraffic({CarPath(0)}, 6);
    Step();
  }

  // A pooled car put on the road.
  EnemyCarControler* Place(TrackElement* piece, int lane, float progress, float speed, bool oncoming = false) {
    EnemyCarControler* car = traffic->GetEnemyVehicleOfType(0);
    EXPECT_NE(car, nullptr);
    car->GetGameObject().SetActive(true);
    car->Init(*piece, lane, progress, speed, oncoming, false);
    return car;
  }
  static PlayerTrackController& Mover(EnemyCarControler* car) { return *car->TrackController(); }
  static void StepFixed(int steps) {
    // Each step lasts exactly one fixed delta of 0.02 s, so a count of steps converts straight
    // into time and distance: ten steps are 0.2 s.
    for (int i = 0; i < steps; ++i) engine::Engine::Current().Step(engine::Time::FixedDeltaTime());
  }

  std::vector<TrackElement*> chain;
  EnemyCarsManager* traffic = nullptr;
};

TEST_F(EnemyCarControlerTest, InitPutsTheCarOnItsLaneAndASecondInitChangesNothing) {
  EnemyCarControler* car = Place(chain[1], 2, 0.5f, 40.0f);
  EXPECT_TRUE(car->isUsed);
  EXPECT_EQ(Mover(car).currentElement.Get(), chain[1]);
  EXPECT_EQ(Mover(car).lane, 2);
  EXPECT_EQ(Mover(car).targetLane, 2);
  EXPECT_FLOAT_EQ(Mover(car).speed, 40.0f);
  EXPECT_FLOAT_EQ(Mover(car).changeLaneDuration, game::Conf::changeLaneDuration);
  // Lane and target lane are equal after placing, so no lane change may be under way.
  EXPECT_FALSE(car->IsRoutineRunning("ChangeLaneCoro"));
  for (const engine::Transform* child : car->GetTransform().Children()) EXPECT_TRUE(child->GetGameObject().ActiveSelf());

  // Every argument differs from the first call, so a value that a repeated Init let through would
  // show up below. A car already in use keeps its first placement.
  car->Init(*chain[2], 1, 0.1f, 10.0f, true, true);
  EXPECT_EQ(Mover(car).currentElement.Get(), chain[1]);
  EXPECT_EQ(Mover(car).lane, 2);
  EXPECT_FLOAT_EQ(Mover(car).speed, 40.0f);
  EXPECT_FALSE(car->oppositeDirection);
}

TEST_F(EnemyCarControlerTest, TheMoverDrivesTheCarAlongItsLaneAndOncomingCarsAgainstIt) {
  EnemyCarControler* ahead = Place(chain[1], 2, 0.5f, 50.0f);
  EnemyCarControler* oncoming = Place(chain[2], 1, 0.5f, 50.0f, true);
  StepFixed(10);  // 0.2 s: ten units
  EXPECT_GT(Mover(ahead).progress, 0.5f);
  EXPECT_LT(Mover(oncoming).progress, 0.5f);
  // Piece k begins at z = 100k and is 100 units long, so progress 0.5 on chain[1] is z 150 and on
  // chain[2] z 250. At 50 units a second, 0.2 s adds or takes away 10 units.
  EXPECT_NEAR(ahead->GetTransform().Position().z, 150.0f + 10.0f, 0.5f);
  EXPECT_NEAR(oncoming->GetTransform().Position().z, 250.0f - 10.0f, 0.5f);
  // Oncoming cars face the other way.
  EXPECT_LT(oncoming->GetTransform().Forward().z, -0.9f);
}

TEST_F(EnemyCarControlerTest, ACarThatRunsOffTheRoadGoesBackToThePool) {
  EnemyCarControler* oncoming = Place(chain[0], 1, 0.02f, 50.0f, true);  // the first piece has none before it
  EnemyCarControler* last = Place(chain[3], 2, 0.98f, 50.0f);            // the last piece has none after it
  // Both cars start 2 units from the open end they are heading for and would cover 10 units in
  // these steps, so each passes its end with time left to be returned.
  StepFixed(10);
  EXPECT_FALSE(oncoming->isUsed);
  EXPECT_FALSE(last->isUsed);
  EXPECT_FALSE(oncoming->GetGameObject().ActiveSelf());
  ExpectPoolConsistent(*traffic, 6);
}

TEST_F(EnemyCarControlerTest, TheSpeedExchangeDeltaFollowsTheSpeedDifference) {
  struct Row {
    float own;
    float other;
    float delta;
  };
  // The rows fit the speed difference divided by 30 and held between 0.03 and 1: 15 gives 0.5,
  // while 60 would give 2 and is cut to 1.
  const Row rows[] = {
      {40.0f, 40.0f, 0.03f},  // equal speeds: the floor
      {40.0f, 25.0f, 0.5f},
      {10.0f, 70.0f, 1.0f},  // the cap
  };
  EnemyCarControler* a = Place(chain[1], 2, 0.2f, 0.0f);
  EnemyCarControler* b = Place(chain[1], 2, 0.4f, 0.0f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.own - row.other);
    // No engine step runs between these writes and the call, so the cars' triggers cannot change
    // the speeds first.
    Mover(a).speed = row.own;
    Mover(b).speed = row.other;
    a->CalculateSpeedChange(*b);
    EXPECT_FLOAT_EQ(a->delta, row.delta);
    EXPECT_FLOAT_EQ(a->diffSpeed, std::abs(row.own - row.other));
  }
}

TEST_F(EnemyCarControlerTest, AvoidCrashSlowsTheRearCarAndSpeedsUpTheFrontOneAcrossPieces) {
  // The rear car stands at z 195 and the front one at z 202, yet the rear has the larger progress.
  // Comparing progress alone would take the wrong car for the front one, so the piece has to count
  // too.
  EnemyCarControler* rear = Place(chain[1], 2, 0.95f, 0.0f);
  EnemyCarControler* front = Place(chain[2], 2, 0.02f, 0.0f);
  // Either car may be the one that calls, and the result must be the same. The speeds are reset
  // for each caller; their difference of 15 gives a delta of 0.5, taken from the rear car and
  // given to the front one.
  for (EnemyCarControler* caller : {rear, front}) {
    Mover(rear).speed = 45.0f;
    Mover(front).speed = 30.0f;
    caller->AvoidCrash(caller == rear ? front : rear);
    EXPECT_FLOAT_EQ(Mover(rear).speed, 44.5f);
    EXPECT_FLOAT_EQ(Mover(front).speed, 30.5f);
  }
  // A front car already faster by 1 or more is left alone.
  Mover(front).speed = 46.0f;
  // The rear car still has 44.5 from the loop, so the front car is faster by 1.5 and no exchange
  // takes place.
  rear->AvoidCrash(front);
  EXPECT_FLOAT_EQ(Mover(front).speed, 46.0f);
}

TEST_F(EnemyCarControlerTest, CarsOfOneLaneEvenOutTheirSpeedsThroughTheirFrontTriggers) {
  EnemyCarControler* rear = Place(chain[1], 2, 0.2f, 50.0f);
  EnemyCarControler* front = Place(chain[1], 2, 0.3f, 20.0f);  // 10 units ahead: the front triggers overlap
  // At a speed difference of 30 the gap of 10 units would close in a third of a second. These 0.6
  // s therefore leave enough time for repeated exchanges to matter.
  StepFixed(30);
  const float rearSpeed = Mover(rear).speed;
  const float frontSpeed = Mover(front).speed;
  EXPECT_NEAR(rearSpeed + frontSpeed, 70.0f, 1e-3f);  // what one gains the other loses
  EXPECT_LT(rearSpeed, frontSpeed + 1.0f);
  EXPECT_GT(frontSpeed, 30.0f);
  EXPECT_TRUE(rear->isUsed);
  EXPECT_TRUE(front->isUsed);
}

TEST_F(EnemyCarControlerTest, SideTriggersListTheCarsBesideThemUntilTheyLeaveAndFrontTriggersListNone) {
  EnemyCarControler* left = Place(chain[1], 1, 0.3f, 20.0f);
  EnemyCarControler* right = Place(chain[1], 2, 0.3f, 20.0f);  // side by side: the side triggers overlap
  // The lists are filled from trigger overlaps found while the engine steps, so they cannot be
  // read straight after placing.
  StepFixed(3);
  game::EnemyCarTriggerDriveControl* leftSide = left->triggerLeftRight.Get();
  game::EnemyCarTriggerDriveControl* rightSide = right->triggerLeftRight.Get();
  ASSERT_NE(leftSide, nullptr);
  ASSERT_NE(rightSide, nullptr);
  ASSERT_EQ(leftSide->listEnemiesInNeighbornhood.size(), 1u);
  EXPECT_EQ(leftSide->listEnemiesInNeighbornhood[0].Get(), rightSide);
  ASSERT_EQ(rightSide->listEnemiesInNeighbornhood.size(), 1u);
  EXPECT_EQ(rightSide->listEnemiesInNeighbornhood[0].Get(), leftSide);
  for (EnemyCarControler* car : {left, right}) {
    for (auto* trigger : car->GetGameObject().GetComponentsInChildren<game::EnemyCarTriggerDriveControl>(true)) {
      if (trigger != car->triggerLeftRight.Get()) {
        EXPECT_TRUE(trigger->listEnemiesInNeighbornhood.empty());
      }
    }
  }
  // The neighbour is returned to the pool where it stands instead of driving away. It must still
  // drop out of the other car's list, and one step has to be enough.
  traffic->DisableVehicle(right);
  StepFixed(1);
  EXPECT_TRUE(leftSide->listEnemiesInNeighbornhood.empty());
}

TEST_F(EnemyCarControlerTest, ANewCarOnAnOlderOneReturnsTheOlderOneWithinItsFirstFifthOfASecond) {
  EnemyCarControler* older = Place(chain[1], 2, 0.5f, 1.0f);
  StepFixed(15);  // 0.3 s
  // The car still in its first 0.2 s sends the other one back. The older car is past that window,
  // so it cannot remove the newer one in return. At speed 1 it has moved only about 0.3 units, so
  // the two overlap.
  EnemyCarControler* newer = Place(chain[1], 2, 0.5f, 1.0f);
  StepFixed(2);
  EXPECT_FALSE(older->isUsed);
  EXPECT_TRUE(newer->isUsed);

  // Meeting later removes nothing: two cars 0.3 s on the road are put onto each other.
  EnemyCarControler* slow = Place(chain[2], 1, 0.3f, 5.0f);
  EnemyCarControler* fast = Place(chain[2], 1, 0.1f, 5.0f);
  StepFixed(15);
  Mover(fast).progress = Mover(slow).progress;
  StepFixed(2);
  EXPECT_TRUE(slow->isUsed);
  EXPECT_TRUE(fast->isUsed);

  // Two cars placed onto each other within 0.2 s remove each other.
  EnemyCarControler* first = Place(chain[3], 3, 0.5f, 1.0f);
  // Three steps here and two below make 0.1 s, so both cars are still inside the 0.2 s window and
  // each removes the other.
  StepFixed(3);
  EnemyCarControler* second = Place(chain[3], 3, 0.5f, 1.0f);
  StepFixed(2);
  EXPECT_FALSE(first->isUsed);
  EXPECT_FALSE(second->isUsed);
  EXPECT_FALSE(first->GetGameObject().ActiveSelf());
  EXPECT_FALSE(second->GetGameObject().ActiveSelf());
}

TEST_F(EnemyCarControlerTest, NearThePoliceCarsSlowToTwentyFiveAndLaterReturnToTheirSpeed) {
  game::PlayerVehicleController* player = MakeStillPlayer(chain[1]);
  // The player's distance to the police car decides the sight as well, and here it is 100, well
  // within the range of 200.
  player->GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
  engine::GameObject* policeCar = engine::Instantiate(content::kPoliceCarPath);  // off a police piece: it sleeps
  ASSERT_NE(policeCar, nullptr);
  policeCar->GetTransform().SetPosition({0.0f, 0.0f, 200.0f});
  game::Police::instance = policeCar->GetComponent<game::Police>();

  EnemyCarControler* car = Place(chain[0], 2, 0.1f, 40.0f);  // 190 from the police car, driving toward it
  Step();
  const float dt = engine::Time::DeltaTime();
  EXPECT_TRUE(car->InPoliceSight());
  // One frame closes the share dt of the gap to 25. With a frame of 1/60 s, 40 would become 39.75.
  EXPECT_NEAR(Mover(car).speed, 40.0f + (25.0f - 40.0f) * dt, 1e-3f);
  // The remaining gap shrinks by the same share each frame and never quite reaches zero, hence the
  // tolerance of 0.3 after 240 frames.
  Step(240);
  EXPECT_NEAR(Mover(car).speed, 25.0f, 0.3f);

  policeCar->GetTransform().SetPosition({0.0f, 0.0f, 5000.0f});  // out of sight
  Step(200);
  EXPECT_FALSE(car->InPoliceSight());
  EXPECT_NEAR(Mover(car).speed, 39.0f, 0.05f);  // back toward 40 only while more than 1 away
}

// The sight ends at 200 exactly: a player at 200 from the police car is out of it, one at the
// float just below 200 is in it.
TEST_F(EnemyCarControlerTest, ThePoliceSightEndsAtTwoHundredExactly) {
  game::PlayerVehicleController* player = MakeStillPlayer(chain[1]);
  engine::GameObject* policeCar = engine::Instantiate(content::kPoliceCarPath);
  ASSERT_NE(policeCar, nullptr);
  policeCar->GetTransform().SetPosition({0.0f, 0.0f, 200.0f});
  game::Police::instance = policeCar->GetComponent<game::Police>();
  EnemyCarControler* car = Place(chain[0], 2, 0.1f, 40.0f);  // 190 from the police car
  // With the police car at z 200 the player's distances are 200, just under 200, 201 and 100. The
  // subtraction turns the wanted distance into a position. Results alternate, so a sight state
  // left over from the case before would fail.
  const struct {
    float playerZ;
    bool inSight;
  } cases[] = {{0.0f, false}, {200.0f - std::nextafter(200.0f, 0.0f), true}, {-1.0f, false}, {100.0f, true}};
  for (const auto& c : cases) {
    // Both positions are written again for each case, so movement during the previous step cannot
    // shift the exact distance.
    player->GetTransform().SetPosition({0.0f, 0.0f, c.playerZ});
    policeCar->GetTransform().SetPosition({0.0f, 0.0f, 200.0f});
    Step();
    EXPECT_EQ(car->InPoliceSight(), c.inSight) << c.playerZ;
  }
}

TEST_F(EnemyCarControlerTest, DisableParksTheCarOffTheRoadUnlessACrashHoldsIt) {
  EnemyCarControler* car = Place(chain[1], 2, 0.5f, 40.0f);
  // While dontDestroy is set, Disable does nothing. The same call works once the flag is cleared,
  // so whoever holds a car has to release it before it can return.
  car->dontDestroy = true;
  car->Disable();
  EXPECT_TRUE(car->isUsed);
  car->dontDestroy = false;
  car->Disable();
  EXPECT_FALSE(car->isUsed);
  EXPECT_FALSE(car->GetGameObject().ActiveSelf());
  const engine::Vector3 at = car->GetTransform().Position();
  // The exact parking place is left open; the car only has to be far off the road on each axis.
  EXPECT_LT(at.x, -199.0f);
  EXPECT_LT(at.y, -199.0f);
  EXPECT_LT(at.z, -199.0f);
  EXPECT_EQ(Mover(car).currentElement.Get(), chain[1]);  // the mover keeps its piece
}

}  // namespace
