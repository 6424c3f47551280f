#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/world/input_manager.hpp"
#include "src/world/lane_vehicle_contoller.hpp"
#include "src/world/vehicle_behaviour.hpp"
#include "world/lane_world_fixture.hpp"

namespace {

using engine::Vector3;

// The lane world with its bike cruising at 100 km/h along the road, steered by tilt.
class LaneHandlingTest : public world_testing::LaneWorldFixture {
 protected:
  LaneHandlingTest() {
    settings.bike.minVelocity = 100.0f;
    settings.bike.maxVelocity = 100.0f;
  }
  void Ride() {
    Start();
    bike = game::GameplayState::Instance()->playerCar.Get();
    ASSERT_NE(bike, nullptr);
    bike->wait = false;
    driver = bike->GetGameObject().GetComponent<game::LaneVehicleContoller>();
    ASSERT_NE(driver, nullptr);
    input = game::InputManager::Instance();
    ASSERT_NE(input, nullptr);
    input->SetSteerType(game::SteerType::Accelerometer);
    Tilt(0.0f);
    Step(60);  // a second of riding
    ASSERT_GT(bike->Speed(), 20.0f);  // under way, speeding up to its cruise
  }
  // A steering of `s` in [-1, 1] from the tilt (s = 36 a^2 sign(a)).
  void Tilt(float s) {
    const float a = std::copysign(std::sqrt(std::fabs(s) / 36.0f), s);
    Host().GetInput().SetAcceleration({a, 0.0f, -1.0f});
  }
  [[nodiscard]] Vector3 ModelRight() const { return driver->modelTransform->Right(); }

  game::VehicleBehaviour* bike = nullptr;
  game::LaneVehicleContoller* driver = nullptr;
  game::InputManager* input = nullptr;
};

TEST_F(LaneHandlingTest, TheMovingBikeSteersBackTowardLaneZeroWithGainFive) {
  Ride();
  // Put the bike beside its lane: it aims back at lane 0, 20 slots ahead.
  engine::Transform& car = bike->GetTransform();
  const float laneX = driver->TargetPosition().x;
  car.SetPosition(car.Position() + Vector3(2.0f, 0.0f, 0.0f));
  driver->FixedUpdate();  // one physics step's steering, read before the step moves the car
  const Vector3 dir = (driver->TargetPosition() - car.Position()).Normalized();
  const float r = Vector3::Dot(car.Right(), dir);
  EXPECT_LT(r, 0.0f);  // the lane lies to the left
  EXPECT_NEAR(driver->steer, -5.0f * std::fabs(r), 1e-4f);
  EXPECT_GT(driver->TargetPosition().z, car.Position().z);
  EXPECT_NEAR(driver->TargetPosition().x, laneX, 0.5f);
  // Moved to the lane's left: the steer turns the other way.
  car.SetPosition(car.Position() - Vector3(4.0f, 0.0f, 0.0f));
  driver->FixedUpdate();
  EXPECT_GT(driver->steer, 0.0f);
}

TEST_F(LaneHandlingTest, ThePushGrowsWithSpeedReversesThreeTimesAsHardAndShrinksInTheBoost) {
  Ride();
  engine::Rigidbody* model = driver->modelBody.Get();
  engine::Rigidbody* parent = driver->parentBody.Get();
  ASSERT_TRUE(model && parent);
  Tilt(1.0f);
  Step(1, 0.02f);
  ASSERT_FLOAT_EQ(input->SteerHelper(), 1.0f);
  const Vector3 forward = bike->GetTransform().Forward();
  struct Case {
    const char* name;
    float mainSpeed;      // m/s along the road
    float sideways;       // model's sideways speed relative to the main body, m/s
    float steer;
    bool boost;
    float push;           // targetForce along the model's right
  } cases[] = {
      {"half push at 25 m/s", 25.0f, 0.0f, 1.0f, false, 7.5f},
      {"full push from 50 m/s", 50.0f, 0.0f, 1.0f, false, 15.0f},
      {"no more at 80 m/s", 80.0f, 0.0f, 1.0f, false, 15.0f},
      {"fading with the sideways speed", 50.0f, 4.0f, 1.0f, false, 15.0f * 0.6f},
      {"capped at the handling speed", 50.0f, 10.0f, 1.0f, false, 0.0f},
      {"reversing pushes three times", 50.0f, 4.0f, -1.0f, false, -3.0f * 0.6f * 15.0f},
      {"the boost shrinks all four", 50.0f, 2.0f, -1.0f, true, -2.0f * (1.0f - 2.0f / (10.0f / 1.5f)) * 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tilt(c.steer);
    game::GameplayState::Instance()->SetHighSpeedTimeScaleActive(c.boost);
    Step(2, 0.02f);  // the input and the handling values of the new case
    parent->velocity = forward * c.mainSpeed;
    model->velocity = parent->velocity + ModelRight() * c.sideways;
    driver->MoveSideways();
    EXPECT_NEAR(Vector3::Dot(driver->targetForce, ModelRight()), c.push, 1e-3f);
    EXPECT_NEAR(driver->SidewaysDirection(), c.sideways, 1e-3f);
  }
  game::GameplayState::Instance()->SetHighSpeedTimeScaleActive(false);
  Step(2, 0.02f);
  EXPECT_FLOAT_EQ(driver->modifiedOppositeTurnHelper, 3.0f);
}

TEST_F(LaneHandlingTest, TheDeadZoneFadesTheSidewaysMotionAndAWaitingCarIsLeftAlone) {
  Ride();
  engine::Rigidbody* model = driver->modelBody.Get();
  Tilt(0.09f);  // inside the dead zone of 0.1
  Step(1, 0.02f);
  ASSERT_NEAR(input->SteerHelper(), 0.09f, 1e-4f);
  const Vector3 side = ModelRight() * 5.0f;
  model->velocity = side;
  driver->MoveSideways();
  EXPECT_NEAR((model->velocity - side * (1.0f - 0.02f * 3.0f)).Magnitude(), 0.0f, 1e-4f);  // 6 % a step
  EXPECT_EQ(driver->SidewaysDirection(), 0.0f);
  EXPECT_EQ(driver->targetForce, Vector3::Zero());

  // While the bike loader's car waits, nothing is touched.
  Tilt(1.0f);
  Step(1, 0.02f);
  bike->wait = true;
  model->velocity = side;
  driver->targetForce = Vector3(1.0f, 2.0f, 3.0f);
  driver->MoveSideways();
  EXPECT_EQ(model->velocity, side);
  EXPECT_EQ(driver->targetForce, Vector3(1.0f, 2.0f, 3.0f));
  // A collision stops the sideways motion at once.
  bike->wait = false;
  driver->CollisionAction(true);
  driver->MoveSideways();
  EXPECT_EQ(model->velocity, Vector3::Zero());
}

}  // namespace
