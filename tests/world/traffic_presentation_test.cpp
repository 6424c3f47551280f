/*
 * Steps small scenes to check how traffic looks: the layer picked per performance type, lights and
 * turn signals, body yaw and wheel spin, a car's sideways shift, and the garage's turn angle. The
 * look tests build a car whose mover is disabled, write lane, target lane and change time into
 * that mover themselves, then step the engine and read the result from the look component. The
 * lane shift tests build a bare car instead and call its component directly. Game statics are
 * reset around each test because the cases write shared ones, such as the device performance and
 * the current scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/same_bits.hpp"
#include "src/run/driving/player_track_controller.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/enemy_car_controler.hpp"
#include "src/world/enemy_lane_move.hpp"
#include "src/world/enemy_model_behaviour.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/world/garage_rotation.hpp"
#include "src/world/quality_set.hpp"
#include "src/world/quality_switches.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using Direction = game::EnemyModelBehaviour::TurnDirection;

// A mover whose lane change the test places.
struct TestMover : game::PlayerTrackController {
  // The time counts what is still ahead: a value equal to changeLaneDuration means the change has
  // just begun, and 0.9 of 3.0 means 30 % is left.
  void SetChangeLaneTime(float seconds) { changeLaneTime = seconds; }
};

class TrafficPresentationTest : public testing_support::SceneFixture {
 protected:
  TrafficPresentationTest() { testing_support::ResetGameStatics(); }
  ~TrafficPresentationTest() override {
    // Quitting comes before the reset, so whatever the shutdown still writes to the statics is
    // cleared too.
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // A car with its mover, a yawing body, four signals and lights.
  game::EnemyModelBehaviour* Car() {
    // The scope stays open until the function returns, so the references below are filled in while
    // construction is still going on.
    engine::Engine::Construction build(Host());
    GameObject* root = GameObject::Create("Car");
    mover_ = root->AddComponent<TestMover>();
    // Disabled, so the mover's own frame update does not overwrite the lane fields and change time
    // that the tests set.
    mover_->SetEnabled(false);
    auto* look = root->AddComponent<game::EnemyModelBehaviour>();
    GameObject* body = GameObject::Create("Body", &root->GetTransform());
    // The wheel, lights and signals hang under this body, so they follow its yaw while the root
    // keeps its heading.
    look->turnModelTransform = &body->GetTransform();
    look->wheels = {&GameObject::Create("Wheel", &body->GetTransform())->GetTransform()};
    look->headlights = GameObject::Create("Headlights", &body->GetTransform());
    look->tailLights = GameObject::Create("TailLights", &body->GetTransform());
    look->leftFrontBlinker = GameObject::Create("LeftFront", &body->GetTransform());
    look->rightFrontBlinker = GameObject::Create("RightFront", &body->GetTransform());
    look->leftRearBlinker = GameObject::Create("LeftRear", &body->GetTransform());
    look->rightRearBlinker = GameObject::Create("RightRear", &body->GetTransform());
    return look;
  }

  // Null until Car() has run; the scene owns the component, so the pointer must not be used after
  // the host quits.
  TestMover* mover_ = nullptr;
};

using EnemyModelBehaviourTest = TrafficPresentationTest;
using EnemyLaneMoveTest = TrafficPresentationTest;
using GarageRotationTest = TrafficPresentationTest;
using ChangeLayerTest = TrafficPresentationTest;

TEST_F(ChangeLayerTest, TheCarLayerFromMediumOnAndTheUnreflectiveOneAtLow) {
  game::Layers::ApplyProjectLayerTable(Host().GetLayers());
  for (game::PerformanceType type : {game::PerformanceType::Low, game::PerformanceType::Medium}) {
    // Set before the object exists, because the component picks its layer from this static. A new
    // object per type keeps the layer of the first pass out of the second.
    game::QualitySet::DevicePerformance = type;
    GameObject* object = GameObject::Create("Body");
    object->AddComponent<game::ChangeLayer>();
    Step();
    const char* expected = type == game::PerformanceType::Low ? "Unreflective" : "Car";
    const int layer = engine::LayerMask::NameToLayer(expected);
    if (layer >= 0) {
      EXPECT_EQ(object->Layer(), layer) << expected;
    } else {
      EXPECT_EQ(object->Layer(), 0) << expected;  // a layer the project does not name leaves it
    }
  }
}

TEST_F(EnemyModelBehaviourTest, LightsBySceneAndDirection) {
  game::EnemyModelBehaviour* car = Car();
  struct Case {
    int scene;
    bool opposite;
    bool head;
    bool tail;
  };
  // Scenes 1 and 3 leave both lights dark. In scene 4 an opposite car shows its headlights, and in
  // scene 5 a car that is not opposite shows its tail lights.
  for (const Case& c : {Case{1, true, false, false}, Case{3, false, false, false}, Case{4, true, true, false},
                        Case{5, false, false, true}}) {
    game::LoadingSettings::gameScene = static_cast<game::SceneType>(c.scene);
    car->InitializeLights(c.opposite);
    EXPECT_EQ(car->headlights->ActiveSelf(), c.head) << c.scene;
    EXPECT_EQ(car->tailLights->ActiveSelf(), c.tail) << c.scene;
  }
}

TEST_F(EnemyModelBehaviourTest, TheSignalOfEachTurnFlashesEveryHalfSecond) {
  game::EnemyModelBehaviour* car = Car();
  struct Case {
    Direction direction;
    bool opposite;
    engine::GameObject* signal;
  };
  // The opposite flag swaps both the side and the end of the car: Right lights the right rear
  // signal normally but the left front one on an opposite car, and Left mirrors this.
  const Case cases[] = {{Direction::Right, false, car->rightRearBlinker.Get()},
                        {Direction::Right, true, car->leftFrontBlinker.Get()},
                        {Direction::Left, false, car->leftRearBlinker.Get()},
                        {Direction::Left, true, car->rightFrontBlinker.Get()}};
  for (const Case& c : cases) {
    // Each case starts dark, so a signal left on by the case before cannot satisfy the check.
    car->DisableBlinkers();
    mover_->oppositeTraffic = c.opposite;
    car->ChangeBlinkerState(c.direction);
    EXPECT_TRUE(c.signal->ActiveSelf()) << c.signal->Name();
  }

  // From here the signal is not requested by hand: the component has to work out the direction
  // from the mover. Lane 1 with target lane 2 reads as Right.
  car->DisableBlinkers();
  mover_->oppositeTraffic = false;
  mover_->lane = 1;
  mover_->targetLane = 2;
  mover_->changeLaneDuration = 3.0f;
  mover_->SetChangeLaneTime(3.0f);  // the whole change ahead
  Step();
  EXPECT_EQ(car->ActualDirection(), Direction::Right);
  EXPECT_TRUE(car->rightRearBlinker->ActiveSelf());
  Step(31);  // past 0.5 s
  EXPECT_FALSE(car->rightRearBlinker->ActiveSelf());
  // The disabled mover does not count its time down, so the full 3 seconds are still ahead after
  // 32 steps and the multiplier stays at 1, with the body yawed to the positive side.
  EXPECT_FLOAT_EQ(car->GetRotationMultiplier(), 1.0f);
  EXPECT_GT(car->turnModelTransform->LocalEulerAngles().y, 0.0f);
  mover_->SetChangeLaneTime(0.9f);  // 30 % ahead: straighten
  // Read straight after the write with no step between, so the multiplier follows from the mover's
  // current time and not from a value stored per frame.
  EXPECT_FLOAT_EQ(car->GetRotationMultiplier(), 0.0f);
  // Reaching the target lane ends the change: one step later the direction is None and the
  // flashing routine has stopped.
  mover_->lane = 2;
  Step();
  EXPECT_EQ(car->ActualDirection(), Direction::None);
  EXPECT_FALSE(car->IsRoutineRunning("Blinkers"));
}

TEST_F(EnemyModelBehaviourTest, BodyAndWheelsFreezeAtTimeScaleZero) {
  game::EnemyModelBehaviour* car = Car();
  mover_->speed = 50.0f;
  mover_->lane = 1;
  mover_->targetLane = 2;
  mover_->changeLaneDuration = 3.0f;
  mover_->SetChangeLaneTime(3.0f);
  // Frames still run at scale zero, but their delta time is zero. The mover has speed 50 and a
  // lane change under way, so a yaw or spin that ignored delta time would show up in the ten
  // steps.
  Host().GetClock().SetTimeScale(0.0f);
  Step(10);
  EXPECT_EQ(car->turnModelTransform->LocalRotation(), engine::Quaternion::Identity());
  EXPECT_EQ(car->wheels[0]->LocalRotation(), engine::Quaternion::Identity());
  // The counterpart: with time running again a single frame turns the wheel, which shows that the
  // stillness came from the time scale and not from an idle setup.
  Host().GetClock().SetTimeScale(1.0f);
  Step();
  EXPECT_NE(car->wheels[0]->LocalRotation(), engine::Quaternion::Identity());
}

TEST_F(EnemyLaneMoveTest, TheShiftIsDrawnByLane) {
  GameObject* root = GameObject::Create("Car");
  auto* track = root->AddComponent<game::PlayerTrackController>();
  track->SetEnabled(false);
  root->AddComponent<game::EnemyCarControler>()->SetEnabled(false);
  auto* move = root->AddComponent<game::EnemyLaneMove>();
  for (int lane : {1, 2, 3}) {
    track->lane = lane;
    // Starts above the highest shift allowed, 0.5, so the first draw replaces it.
    float lowest = 1.0f;
    // The shift is random, so its range is judged over many draws. Lanes 1 and 2 must dip below
    // -0.5 at least once, which lane 3 must not. With an even spread from -0.85 to 0.5 about 26 %
    // of draws fall there, so 200 misses in a row are practically impossible.
    for (int draw = 0; draw < 200; ++draw) {
      move->LaneChanged();
      lowest = std::min(lowest, move->targetShift);
      EXPECT_LE(move->targetShift, 0.5f);
    }
    if (lane <= 2) {
      EXPECT_GE(lowest, -0.85f);
      EXPECT_LT(lowest, -0.5f);
    } else {
      EXPECT_GE(lowest, -0.5f);
    }
  }
}

// Each frame the part stands at its start shifted by the eased shift, bit for bit, through a rest
// (where nothing is written) and a new target; a part moved from outside is put back, and its
// child follows every move.
TEST_F(EnemyLaneMoveTest, EachFramePlacesThePartsAtTheEasedShift) {
  GameObject* root = GameObject::Create("Car");
  auto* track = root->AddComponent<game::PlayerTrackController>();
  track->SetEnabled(false);
  root->AddComponent<game::EnemyCarControler>()->SetEnabled(false);
  GameObject* model = GameObject::Create("Model");
  model->GetTransform().SetParent(&root->GetTransform());
  model->GetTransform().SetLocalPosition({0.25f, 0.5f, -1.0f});
  GameObject* light = GameObject::Create("Light");
  // Passing false keeps the local values, so the light sits on the model's origin and its world
  // position must equal the model's.
  light->GetTransform().SetParent(&model->GetTransform(), false);
  auto* move = root->AddComponent<game::EnemyLaneMove>();
  move->elementsToMove = {&model->GetTransform()};
  Step();
  // Taken from the component and not from the transform, because the step above may already have
  // shifted the part.
  const Vector3 start = move->DefaultPosition(0);
  for (int frame = 0; frame < 3000; ++frame) {
    // The long run before this lets the shift come to rest at the first target; the new target
    // then has to wake it. At frame 2500 the part is pushed away once, and the Update of that same
    // frame must bring it back.
    if (frame == 2000) move->targetShift = 0.3f;
    if (frame == 2500) model->GetTransform().SetLocalPosition({9.0f, 9.0f, 9.0f});
    // Worked out before Update, which moves shift on. Update is called by hand without a step, so
    // DeltaTime stays the same for the whole loop.
    const float shift = engine::Mathf::Lerp(move->shift, move->targetShift, engine::Time::DeltaTime());
    const Vector3 expected = start + Vector3{shift, 0.0f, 0.0f};
    move->Update();
    // Compared by bits and not with a tolerance, so a skipped write that leaves the part one
    // rounding away from the eased value fails. The assert stops at the first bad frame.
    ASSERT_TRUE(engine::SameBits(model->GetTransform().LocalPosition(), expected)) << frame;
    ASSERT_TRUE(engine::SameBits(light->GetTransform().Position(), root->GetTransform().TransformPoint(expected)))
        << frame;
  }
}

TEST_F(GarageRotationTest, CalculateAngle) {
  auto* garage = GameObject::Create("Garage")->AddComponent<game::GarageRotation>();
  const float tenth = static_cast<float>(engine::Screen::Width()) / 10.0f;
  // The angle behaves as the drag divided by the screen width, without its sign, held between
  // 0.0015 and 0.1. A drag of 0.1 is lifted to the lower bound, three tenths of the width is cut
  // to 0.1, and a twentieth gives 0.05.
  EXPECT_FLOAT_EQ(garage->CalculateAngle(0.1f), 0.0015f);
  EXPECT_FLOAT_EQ(garage->CalculateAngle(-tenth), 0.1f);
  EXPECT_FLOAT_EQ(garage->CalculateAngle(tenth * 3.0f), 0.1f);
  EXPECT_NEAR(garage->CalculateAngle(tenth / 2.0f), 0.05f, 1e-6f);
}

}  // namespace
