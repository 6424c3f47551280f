#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "src/world/car_ai_waypoint_controller.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::CarAIWaypointController;

class CarAIWaypointControllerTest : public testing_support::SceneFixture {
 protected:
  CarAIWaypointControllerTest() { testing_support::ResetGameStatics(); }
  ~CarAIWaypointControllerTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }
};

TEST_F(CarAIWaypointControllerTest, TakesTheTrafficManagerAndRunsTheJointChainDemonstration) {
  auto* lanes = GameObject::Create("Waypoints")->AddComponent<game::WaypointManager>();
  auto* car = GameObject::Create("Car")->AddComponent<CarAIWaypointController>();
  EXPECT_EQ(car->waypointManager.Get(), lanes);
  EXPECT_EQ(car->nextWaypointIndex, 1);
  // The inherited demonstration needs six joints; this car has none.
  Step();
  EXPECT_FALSE(car->IsRoutineRunning("Generate"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs 6 joints"));
}

// The car at the origin heading +z; targets around it, with the steer it had before.
TEST_F(CarAIWaypointControllerTest, SteersTowardItsTargetByTheWaypointCarsRule) {
  auto* car = GameObject::Create("Car")->AddComponent<CarAIWaypointController>();
  struct Case {
    Vector3 target;
    float before;
    bool reverse;
    float expected;
  };
  const float half = 0.70710678f;
  const Case cases[] = {
      {{1.0f, 0.0f, 1.0f}, 0.0f, false, half},    // ahead to the right
      {{-1.0f, 0.0f, 1.0f}, 0.0f, false, -half},  // ahead to the left
      {{3.0f, 0.0f, 0.0f}, 0.0f, false, 1.0f},    // square to the right
      {{1.0f, 0.0f, 1.0f}, 0.0f, true, -half},    // reversed
      {{0.0f, 0.0f, 5.0f}, 0.3f, false, 0.3f},    // straight ahead: the steer stays
      {{0.0f, 0.0f, -5.0f}, -0.4f, true, 0.4f},   // straight behind: it stays, then reversed
  };
  for (const Case& each : cases) {
    car->targetPosition = each.target;
    car->steer = each.before;
    car->SteerToTarget(each.reverse);
    EXPECT_NEAR(car->steer, each.expected, 1e-5f) << each.target.x << ", " << each.target.z;
  }
}

}  // namespace
