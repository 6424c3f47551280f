#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/display.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/world/input_manager.hpp"
#include "src/world/model_behaviour.hpp"
#include "src/world/quality_set.hpp"
#include "src/world/skide_mark_car_cont.hpp"
#include "src/world/vehicle_behaviour.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kMph = 1.6f / 3.6f;  // metres per second in one mph

// A two-wheeler's model with one front wheel over a road slab, the recording builder, the run's
// state with the player vehicle, and the input manager steering by tilt.
class SkidMarksTest : public testing_support::SceneFixture {
 protected:
  SkidMarksTest() {
    testing_support::ResetGameStatics();
    game::Layers::ApplyProjectLayerTable(Host().GetLayers());
    game::QualitySet::DevicePerformance = game::PerformanceType::Medium;
    GameObject::Create("Road")->AddComponent<engine::BoxCollider>()->size = {10.0f, 1.0f, 100.0f};
    state = GameObject::Create("Run")->AddComponent<game::GameplayState>();
    input = GameObject::Create("Input")->AddComponent<game::InputManager>();
    input->SetSteerType(game::SteerType::Accelerometer);
    builder = GameObject::Create("Skidmarks")->AddComponent<engine::SkidMarkBuilder>();
    GameObject* bike = GameObject::Create("Bike");
    bike->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    body = bike->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    car = bike->AddComponent<game::VehicleBehaviour>();
    car->wait = false;
    state->playerCar = car;
    auto* model = bike->AddComponent<game::ModelBehaviourBike>();
    model->frontWheelsTransform.emplace_back(&GameObject::Create("Front", &bike->GetTransform())->GetTransform());
    model->backWheelsTransform.emplace_back(&GameObject::Create("Back", &bike->GetTransform())->GetTransform());
    marks = bike->AddComponent<game::SkideMarkCarCont>();
    marks->SkideMarksOn = true;
    marks->isMotor = true;
  }
  ~SkidMarksTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }
  void Tilt(float x) { Host().GetInput().SetAcceleration({x, 0.0f, -1.0f}); }
  void Speed(float mph) { body->velocity = {0.0f, 0.0f, mph * kMph}; }

  game::GameplayState* state = nullptr;
  game::InputManager* input = nullptr;
  engine::SkidMarkBuilder* builder = nullptr;
  engine::Rigidbody* body = nullptr;
  game::VehicleBehaviour* car = nullptr;
  game::SkideMarkCarCont* marks = nullptr;
};

TEST_F(SkidMarksTest, HardSteeringAtSpeedMarksForOneSecondOnly) {
  auto* smoke = car->GetGameObject().AddComponent<game::WheelsSmog>();
  Speed(60.0f);
  Step(5, 0.02f);
  Tilt(0.3f);  // full steering
  Step(25, 0.02f);
  // Smoke on the front wheels during the burst, none on the rear (no boost); nothing is drawn.
  EXPECT_EQ(smoke->intensityFront, 50.0f);
  EXPECT_EQ(smoke->intensityRear, 0.0f);
  EXPECT_TRUE(log.Contains("wheel smoke is not drawn"));
  Step(125, 0.02f);  // 3 s held over
  EXPECT_EQ(smoke->intensityFront, 0.0f);
  const auto sections = builder->SectionsAdded();
  EXPECT_GE(sections, 48u);
  EXPECT_LE(sections, 51u);
  EXPECT_EQ(builder->StripsStarted(), 1);
  Tilt(0.0f);
  Step(5, 0.02f);
  Tilt(-0.3f);
  Step(10, 0.02f);
  EXPECT_EQ(builder->StripsStarted(), 2);  // a new burst, a new strip
}

TEST_F(SkidMarksTest, SteeringBelowFiftyMphMarksNothing) {
  Speed(45.0f);
  Step(5, 0.02f);
  Tilt(0.3f);
  Step(50, 0.02f);
  EXPECT_EQ(builder->SectionsAdded(), 0u);
}

TEST_F(SkidMarksTest, ABoostMarksOnlyBelowTwoHundredMph) {
  Speed(210.0f);
  Step(5, 0.02f);
  input->OnActionInputRegistered(game::InputAction::Throttle, 2.0f);
  Step(10, 0.02f);
  EXPECT_EQ(builder->SectionsAdded(), 0u);
  Speed(199.0f);
  Step(2, 0.02f);
  input->OnActionInputRegistered(game::InputAction::Throttle, 2.0f);
  Step(50, 0.02f);  // 1 s of the 4 s burst
  EXPECT_GT(builder->SectionsAdded(), 40u);
  input->OnActionInputRegistered(game::InputAction::Throttle, 0.0f);
  const auto before = builder->SectionsAdded();
  Step(10, 0.02f);
  EXPECT_EQ(builder->SectionsAdded(), before);  // the boost's end stops them at once
}

TEST_F(SkidMarksTest, NoPlayerCarStartsNoBoostMarks) {
  state->playerCar = nullptr;  // no speed to test: the burst cannot start
  Step(2, 0.02f);
  input->OnActionInputRegistered(game::InputAction::Throttle, 2.0f);
  EXPECT_FALSE(marks->allowDrawMarksAcceleration);
  Step(20, 0.02f);
  EXPECT_EQ(builder->SectionsAdded(), 0u);
}

TEST_F(SkidMarksTest, AnOpenStripStaysWhereItWasDrawnAcrossAnOriginShift) {
  // The builder and the road under a moved world root, as a floating origin does to them.
  GameObject* world = GameObject::Create("World");
  builder->GetTransform().SetParent(&world->GetTransform(), true);
  car->GetTransform().SetPosition({0.0f, 1.0f, 30.0f});
  Speed(100.0f);
  Step(2, 0.02f);
  input->OnActionInputRegistered(game::InputAction::Throttle, 2.0f);
  Step(10, 0.02f);
  const int beforeShift = marks->indexWheelsRear[0];
  ASSERT_GE(beforeShift, 0);
  const Vector3 drawnAt = builder->WorldPosition(beforeShift);
  const float back = car->GetTransform().Position().z;
  world->GetTransform().SetPosition({0.0f, 0.0f, -back});
  car->GetTransform().SetPosition(car->GetTransform().Position() - Vector3(0.0f, 0.0f, back));
  EXPECT_NEAR(builder->WorldPosition(beforeShift).z, drawnAt.z - back, 1e-3f);  // moved with the world
  Step(1, 0.02f);
  const int afterShift = marks->indexWheelsRear[0];
  ASSERT_NE(afterShift, beforeShift);
  EXPECT_EQ(builder->At(afterShift).previous, beforeShift);  // the strip goes on ...
  const float gap = (builder->WorldPosition(afterShift) - builder->WorldPosition(beforeShift)).Magnitude();
  EXPECT_LT(gap, 2.0f);  // ... from where it was, not 30 units away
}

TEST_F(SkidMarksTest, ALowPerformanceDeviceRemovesTheBuilderAndTheMarks) {
  game::QualitySet::DevicePerformance = game::PerformanceType::Low;
  Step(2, 0.02f);
  EXPECT_EQ(engine::FindObjectOfType<engine::SkidMarkBuilder>(), nullptr);
  EXPECT_EQ(car->GetGameObject().GetComponent<game::SkideMarkCarCont>(), nullptr);
}

}  // namespace
