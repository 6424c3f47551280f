#include <gtest/gtest.h>

#include "content/world/traffic_templates.hpp"
#include "run/gameplay/run_fixture.hpp"

namespace {

using run_testing::RunFixture;

// The bike of the shipped template and a traffic car of the shipped template, each driven by its
// own mover along the road's lanes: whatever meets, meets through the physics.
class TrafficContact : public RunFixture {
 protected:
  void SetUp() override {
    StartRun(2, game::GameMode::TwoWay);
    Step();
    game::Conf::lives = 1;
  }
  // A car of the first kind put on `lane` of the piece after next, at its middle.
  static game::EnemyCarControler* PlaceCar(int lane, float carSpeed) {
    engine::GameObject* object = engine::Instantiate(content::TrafficCarPath(content::kTrafficCarTypes[0]));
    auto* car = object ? object->GetComponent<game::EnemyCarControler>() : nullptr;
    if (!car) return nullptr;
    game::TrackElement* piece = Bike().currentElement->Next()->Next();
    car->Init(*piece, lane, 0.5f, carSpeed, lane < game::Conf::oppositeLanesAmount, false);
    return car;
  }
};

TEST_F(TrafficContact, HoldingRidesTheOncomingLaneIntoItsCarAndTheLastLifeEndsTheRun) {
  int gameOvers = 0;
  game::GameplayController::OnGameOver.Add([&] { ++gameOvers; });
  Hold();
  game::EnemyCarControler* car = PlaceCar(1, 40.0f);
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(StepUntil([] { return game::Conf::lives == 0; }, 20.0f));
  EXPECT_EQ(Collisions().lastCollisionVehicle.Get(), car);
  EXPECT_TRUE(Bike().isVehicleInactive);
  EXPECT_TRUE(car->dontDestroy);  // the bike's model rides with the car it hit
  EXPECT_EQ(gameOvers, 1);
  EXPECT_TRUE(Run().gameOver);
}

struct Pass {
  const char* name;
  bool hold;
  int lane;
  bool overtaken;  // passed on the left, where the overtake trigger counts it
};

class TrafficPass : public TrafficContact, public testing::WithParamInterface<Pass> {};

// Held, the bike rides lane 1 past a slow car of lane 2; released, it rides lane 2 and follows
// the car, never reaching it; an oncoming car on lane 1 passes the released bike.
TEST_P(TrafficPass, ACarOfTheOtherLaneIsPassedWithoutACrash) {
  const Pass pass = GetParam();
  int overtakes = 0;
  game::PlayerVehicleController::OnOvertake.Add([&] { ++overtakes; });
  if (pass.hold) Hold();
  game::EnemyCarControler* car = PlaceCar(pass.lane, 20.0f);
  ASSERT_NE(car, nullptr);
  StepSeconds(15.0f);
  EXPECT_EQ(game::Conf::lives, 1);
  EXPECT_EQ(Collisions().lastCollisionVehicle.Get(), nullptr);
  EXPECT_EQ(overtakes > 0, pass.overtaken) << overtakes;
  if (!pass.hold && pass.lane == 2) {
    // Following: at the car's speed, close behind it.
    EXPECT_NEAR(Bike().speed, 20.0f, 0.5f);
    const engine::Vector3 gap = car->RigidBody()->GetTransform().Position() - Bike().MovingTransform()->Position();
    EXPECT_GT(engine::Vector3::Dot(gap, Bike().MovingTransform()->Forward()), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Lanes, TrafficPass,
                         testing::Values(Pass{"HeldPastLaneTwo", true, 2, true},
                                         Pass{"ReleasedBehindLaneTwo", false, 2, false},
                                         Pass{"ReleasedBesideLaneOne", false, 1, false}),
                         [](const testing::TestParamInfo<Pass>& info) { return info.param.name; });

}  // namespace
