/*
 * Checks the lane vehicle and what steers and animates it without loading a whole scene: the tests
 * build only the few objects they need, set public fields by hand, advance frames with Step and
 * then read fields, clip weights or the log. Steering travels from a control through the input
 * manager, or from a vehicle controller straight to the vehicle, and on to the models that play
 * clips. Per-frame effects can be read only after a Step, while the pure calculations are called
 * directly. A Step frame lasts 1/60 s unless a length is passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/clip_player.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/display.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/gameplay/respawn_controller.hpp"
#include "src/world/input_controll.hpp"
#include "src/world/input_manager.hpp"
#include "src/world/model_behaviour.hpp"
#include "src/world/vehicle_behaviour.hpp"
#include "src/world/vehicle_controller.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::ScreenOrientation;
using engine::Vector3;
using game::InputManager;
using game::VehicleBehaviour;

class LaneVehicleTest : public testing_support::SceneFixture {
 protected:
  // Statics outlive a single test, so they are reset on both sides of it; a hub left over from one
  // test could otherwise be found by the next.
  LaneVehicleTest() { testing_support::ResetGameStatics(); }
  ~LaneVehicleTest() override {
    // Quit comes before the reset, so code that runs while the host shuts down still sees the
    // statics of this test.
    Host().Quit();
    testing_support::ResetGameStatics();
  }
  // Both limits are in km/h. The game object holds the component, so the tests only borrow the
  // pointer.
  VehicleBehaviour* Car(float minVelocity, float maxVelocity) {
    auto* car = GameObject::Create("Car")->AddComponent<VehicleBehaviour>();
    car->minVelocity = minVelocity;
    car->maxVelocity = maxVelocity;
    return car;
  }
};

TEST_F(LaneVehicleTest, ForceShareAndTargetFollowTheThrottle) {
  // The lower limit is set above the upper one, so the expected numbers show which of the two a
  // throttle picks.
  VehicleBehaviour* car = Car(35.0f, 30.0f);
  struct Case {
    float throttle;
    float kmh;
    float share;
    float target;
    float factor;
  };
  // The share is 1 - speed / limit: at throttle 0 and 70 km/h it is 1 - 70 / 35 = -1, and at
  // throttle 2 and 15 km/h it is 1 - 15 / 30 = 0.5. Throttle 0.5 still measures against
  // minVelocity, as 1 - 35 / 35 = 0 shows, and keeps the factor at 1.
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f, 35.0f, 1.0f},   {0.0f, 35.0f, 0.0f, 35.0f, 1.0f}, {0.0f, 70.0f, -1.0f, 35.0f, 1.0f},
      {1.0f, 0.0f, 1.0f, 36.0f, 1.5f},   {2.0f, 15.0f, 0.5f, 30.0f, 1.5f}, {0.5f, 35.0f, 0.0f, 35.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throttle);
    // The table is in km/h while ForceShare takes m/s, hence the division by 3.6.
    EXPECT_NEAR(car->ForceShare(c.throttle, c.kmh / 3.6f), c.share, 1e-5f);
    EXPECT_FLOAT_EQ(car->DriveFor(c.throttle).target, c.target);
    EXPECT_FLOAT_EQ(car->DriveFor(c.throttle).factor, c.factor);
  }
  car->minVelocity = 36.0f;
  // With the brake on, the share is -speed / minVelocity, here -72 / 36 = -2.
  EXPECT_NEAR(car->ForceShare(-1.0f, 72.0f / 3.6f), -2.0f, 1e-5f);  // braking is not clamped
  // A zero limit gives no share rather than infinities.
  car->minVelocity = 0.0f;
  // Coasting and braking both divide by minVelocity, so each is tried with the limit at 0.
  EXPECT_FLOAT_EQ(car->ForceShare(0.0f, 10.0f), 0.0f);
  EXPECT_FLOAT_EQ(car->ForceShare(-1.0f, 10.0f), 0.0f);
}

TEST_F(LaneVehicleTest, LowSpeedRestoresTheLimitsItFoundWhenTheRunHasNone) {
  // No run hub exists in this test, so LowSpeed(false) can only give back what LowSpeed(true)
  // saved.
  VehicleBehaviour* car = Car(100.0f, 120.0f);
  car->LowSpeed(true);
  EXPECT_FLOAT_EQ(car->maxVelocity, 10.0f);
  EXPECT_FLOAT_EQ(car->minVelocity, 5.0f);
  // Saving again here would store 10 and 5 as the car's own limits, and the release below would
  // leave it slow.
  car->LowSpeed(true);  // twice in a row keeps the first limits
  car->LowSpeed(false);
  EXPECT_FLOAT_EQ(car->maxVelocity, 120.0f);
  EXPECT_FLOAT_EQ(car->minVelocity, 100.0f);
}

TEST_F(LaneVehicleTest, TheInputStepIgnoresTinySteerAndReplacesNaN) {
  // A driver with a scripted steer: GetInput hands out next, so the test chooses the input from
  // frame to frame. The other two outputs are written as 0 because the caller passes them in by
  // reference.
  struct Fixed : game::VehicleController {
    float next = 0.0f;
    void GetInput(float& t, float& s, float& j) override {
      t = 0.0f;
      s = next;
      j = 0.0f;
    }
  };
  VehicleBehaviour* car = Car(35.0f, 30.0f);
  auto* driver = car->GetGameObject().AddComponent<Fixed>();
  Step(1);
  // No input in this test produces 7, so it survives only if a steer of 0.005 is dropped instead
  // of written through.
  car->steer = 7.0f;
  driver->next = 0.005f;
  Step(2);
  EXPECT_FLOAT_EQ(car->steer, 7.0f);
  driver->next = 0.5f;
  Step(2);
  EXPECT_FLOAT_EQ(car->steer, 20.0f);
  // With no steer coming in, nothing overwrites the field, so the 0 expected below comes from the
  // NaN check and not from the input.
  driver->next = 0.0f;
  Step(2);
  car->steer = std::numeric_limits<float>::quiet_NaN();
  Step(1);
  EXPECT_FLOAT_EQ(car->steer, 0.0f);
  // The second NaN is replaced just like the first, but must not add a second warning.
  car->steer = std::numeric_limits<float>::quiet_NaN();
  Step(1);
  EXPECT_FLOAT_EQ(car->steer, 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);  // said once
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the steer was not a number"));
}

TEST_F(LaneVehicleTest, RawSteerTowardATargetAndStraightAheadKeepsThePrevious) {
  GameObject* car = GameObject::Create("Car");
  // A new object sits at the origin and looks along +z, so the targets below read as offsets from
  // the car.
  const engine::Transform& t = car->GetTransform();
  // Straight ahead or behind (c = 0, r = 0): the previous raw value, not multiplied again.
  EXPECT_FLOAT_EQ(game::VehicleController::RawSteerToward(t, {0.0f, 0.0f, 10.0f}, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(game::VehicleController::RawSteerToward(t, {0.0f, 0.0f, -10.0f}, 0.3f), 0.3f);
  // Only the sign matters here. The previous value is 0, so it cannot lend its own sign to the
  // result.
  EXPECT_GT(game::VehicleController::RawSteerToward(t, {5.0f, 0.0f, 10.0f}, 0.0f), 0.0f);      // to the right
  EXPECT_LT(game::VehicleController::RawSteerToward(t, {-5.0f, 0.0f, 10.0f}, 0.0f), 0.0f);     // to the left
}

TEST_F(LaneVehicleTest, AccelerometerSteeringIsQuadraticByOrientation) {
  struct Case {
    ScreenOrientation orientation;
    Vector3 acceleration;
    float value;
  };
  // The size is 36 times the square of the tilt, limited to 1: 0.1 gives 0.36, 0.05 gives 0.09,
  // and 0.2 would give 1.44 but stops at 1. Landscape reads y and portrait reads x, so the y of
  // 0.5 in the last row counts for nothing. Turning the device over flips the sign.
  const Case cases[] = {
      {ScreenOrientation::LandscapeLeft, {0.0f, 0.1f, 0.0f}, -0.36f},
      {ScreenOrientation::LandscapeRight, {0.0f, 0.1f, 0.0f}, 0.36f},
      {ScreenOrientation::Portrait, {-0.2f, 0.0f, 0.0f}, -1.0f},
      {ScreenOrientation::PortraitUpsideDown, {0.05f, 0.0f, 0.0f}, -0.09f},
      {ScreenOrientation::Portrait, {0.0f, 0.5f, 0.0f}, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(InputManager::AccelerometerSteer(c.acceleration, c.orientation), c.value, 1e-5f);
}

TEST_F(LaneVehicleTest, SteerHelperFollowsTheSteerControlUntilLocked) {
  GameObject* run = GameObject::Create("Run");
  auto* state = run->AddComponent<game::GameplayState>();
  auto* input = GameObject::Create("Input")->AddComponent<InputManager>();
  Step(2);  // no steering control yet: the steering is 0, and the log says so once
  EXPECT_FLOAT_EQ(input->SteerHelper(), 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no steering control is registered"));
  auto* steer = GameObject::Create("Steer")->AddComponent<game::ButtonSteer>();
  steer->SetValue(1);
  Step(1);
  // One frame covers 7 x 1.2 / 60 = 0.14 of the gap to the target.
  EXPECT_NEAR(steer->Value(), 1.0f / 60.0f * 7.0f * 1.2f, 1e-5f);
  Step(1);
  // The step is a share of the gap that is left, 0.14 + 0.86 x 0.14 = 0.2604, so the control slows
  // down as it nears its target.
  EXPECT_NEAR(steer->Value(), 0.2604f, 1e-4f);
  // The bound lies just under the first frame's 0.14, so it also holds if the input manager read
  // the control before its second update.
  EXPECT_GT(input->SteerHelper(), 0.13f);

  // A second Steer control does not replace the cached one.
  auto* other = GameObject::Create("Other")->AddComponent<game::ButtonSteer>();
  other->SetValue(-1);
  Step(3);
  // The first control has eased to about 0.53 by now; reading the second one would give a negative
  // value.
  EXPECT_GT(input->SteerHelper(), 0.3f);

  // The lock zeroes the steering and the control's target but leaves the control's current value
  // where it stopped, so it neither eases on nor returns while locked.
  state->OnSteerStateChange(true);
  const float frozen = steer->Value();
  Step(5);
  EXPECT_FLOAT_EQ(input->SteerHelper(), 0.0f);
  EXPECT_FLOAT_EQ(steer->Value(), frozen);
  EXPECT_EQ(steer->targetValue, 0);

  // Once the cached control is gone, the registered one is read.
  state->OnSteerStateChange(false);
  engine::Destroy(&steer->GetGameObject());
  Step(10);
  // The remaining control was set to -1, so a negative steering shows that it is the one being
  // read.
  EXPECT_LT(input->SteerHelper(), 0.0f);
  EXPECT_FLOAT_EQ(input->JumpInput(), 0.0f);
}

TEST_F(LaneVehicleTest, ButtonSteerEasesBackAndLandsOnTheTargetOnALongFrame) {
  auto* steer = GameObject::Create("Steer")->AddComponent<game::ButtonSteer>();
  steer->SetValue(1);
  // In a frame of one second the step would be 8.4 times the gap, so it has to be cut to the gap
  // or the value would shoot far past 1.
  Step(1, 1.0f);
  EXPECT_FLOAT_EQ(steer->Value(), 1.0f);
  steer->SetValue(0);
  Step(1);
  // The way back runs at 2.8 per second, a third of the 8.4 used on the way out.
  EXPECT_NEAR(steer->Value(), 1.0f - 2.8f / 60.0f, 1e-5f);
}

TEST_F(LaneVehicleTest, BikeLeanWeightsWithoutARollAmplitudeAreZero) {
  auto* model = GameObject::Create("Bike")->AddComponent<game::ModelBehaviourBike>();
  GameObject* roll = GameObject::Create("Roll", &model->GetTransform());
  roll->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
  model->modelTransform = &roll->GetTransform();
  // No roll amplitude is set yet, so there is nothing to divide by; the weights must be plain
  // zeros, not NaN or infinity.
  const auto none = model->LeanWeights();
  EXPECT_EQ(none[0], 0.0f);
  EXPECT_EQ(none[1], 0.0f);
  model->bodySideRotation = {0.0f, 0.0f, 20.0f};
  model->distRotation = {0.0f, 0.0f, 5.0f};
  // The weight uses the z part of the quaternion, not the angle: for a roll of 10 degrees q is the
  // sine of 5 degrees, about 0.087, which gives a weight of about 0.0044. The divisor stays 20
  // whether distRotation is 5 or -5.
  const float q = roll->GetTransform().LocalRotation().z;
  EXPECT_FLOAT_EQ(model->LeanWeights()[0], q / 20.0f);
  // Index 1 is the mirrored side: with distRotation negated, the same roll counts with the
  // opposite sign.
  model->distRotation = {0.0f, 0.0f, -5.0f};
  EXPECT_FLOAT_EQ(model->LeanWeights()[1], -q / 20.0f);
}

// The rider cross-fades from "stop" to "ride" once the bike is over 10 km/h, to "left" or
// "right" while the steering is past the tolerance; the older bike model blends its lean clips.
TEST_F(LaneVehicleTest, TheModelsPlayTheirClips) {
  auto* cars = GameObject::Create("Run")->AddComponent<game::PlayerCarsManager>();
  GameObject::Create("Input")->AddComponent<InputManager>();
  auto* steer = GameObject::Create("Steer")->AddComponent<game::ButtonSteer>();
  GameObject* bike = GameObject::Create("Bike");
  auto* body = bike->AddComponent<engine::Rigidbody>();
  // There is no ground in this test, so gravity would add a falling speed of its own.
  body->useGravity = false;
  VehicleBehaviour* car = bike->AddComponent<VehicleBehaviour>();
  car->noVelocity = true;
  car->Begin();
  auto* rider = GameObject::Create("Rider", &bike->GetTransform())->AddComponent<engine::ClipPlayer>();
  for (const char* clip : {"stopCH0", "rideCH0", "leftCH0", "rightCH0"}) rider->AddClip(clip, 1.0f, true);
  auto* model = bike->AddComponent<game::ModelBikeBehaviour>();
  model->bikerAnim = rider;
  cars->actualCar = game::PlayerCarsManager::PlayerCar(car, nullptr, nullptr, model);
  Step(2);
  EXPECT_EQ(rider->CurrentClip(), "stopCH0");
  // 20 m/s is 72 km/h, well above the 10 km/h at which riding starts.
  body->velocity = {0.0f, 0.0f, 20.0f};
  Step(2);
  EXPECT_EQ(rider->CurrentClip(), "rideCH0");
  EXPECT_EQ(rider->StartCount("rideCH0"), 1);  // carried on, not restarted every frame
  steer->SetValue(1);
  Step(10);
  EXPECT_EQ(rider->CurrentClip(), "rightCH0");
  steer->SetValue(-1);
  // This takes longer than the ten frames above, since the control has to come back from the right
  // before it can pass the tolerance on the left.
  Step(30);
  EXPECT_EQ(rider->CurrentClip(), "leftCH0");
  // The fades are over by now, so no ride weight may be left under the lean.
  EXPECT_FLOAT_EQ(rider->Weight("rideCH0"), 0.0f);

  GameObject* old = GameObject::Create("OldBike");
  auto* blend = old->AddComponent<engine::ClipPlayer>();
  for (const char* clip : {"base", "rideOldBike", "leftOldBike", "rightOldBike"}) blend->AddClip(clip, 1.0f, true);
  auto* leaning = old->AddComponent<game::ModelBehaviourBike>();
  GameObject* roll = GameObject::Create("Roll", &old->GetTransform());
  roll->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
  leaning->modelTransform = &roll->GetTransform();
  leaning->bodySideRotation = {0.0f, 0.0f, 20.0f};
  leaning->bikeAnimation = blend;
  Step(3);  // without a vehicle the roll stays where it is put
  EXPECT_TRUE(blend->IsPlaying("base"));
  EXPECT_FLOAT_EQ(blend->Weight("rideOldBike"), game::ModelBehaviourBike::kRideWeight);
  // The roll of 10 degrees leans to one side, so only the left clip gains weight while the base
  // clip plays on.
  EXPECT_GT(blend->Weight("leftOldBike"), 0.0f);
  EXPECT_FLOAT_EQ(blend->Weight("rightOldBike"), 0.0f);
}

// The crash clip holds the car model still while it plays.
TEST_F(LaneVehicleTest, TheCrashClipHoldsTheModelUntilItHasPlayed) {
  auto* model = GameObject::Create("Car")->AddComponent<game::ModelBehaviour>();
  auto* crash = model->GetGameObject().AddComponent<engine::ClipPlayer>();
  // The clip lasts 0.5 s, so the check after 15 frames falls inside it and the one after 45
  // frames, at 0.75 s, behind it.
  crash->AddClip("Crash", 0.5f);
  model->crashAnim = crash;
  Step(1);
  model->CrashAnim();
  EXPECT_TRUE(model->doNotRotate);
  EXPECT_TRUE(crash->IsPlaying("Crash"));
  Step(15);  // 0.25 s
  EXPECT_TRUE(model->doNotRotate);
  Step(30);
  EXPECT_FALSE(model->doNotRotate);
  // Without a clip player nothing would end the hold, so CrashAnim must not begin one.
  model->crashAnim = nullptr;
  model->CrashAnim();
  EXPECT_FALSE(model->doNotRotate);
}

TEST_F(LaneVehicleTest, TheRunSlowsTheLaneCarAndTheRespawnReleasesIt) {
  VehicleBehaviour* car = Car(100.0f, 120.0f);
  GameObject* run = GameObject::Create("Run");
  auto* cars = run->AddComponent<game::PlayerCarsManager>();
  auto* state = run->AddComponent<game::GameplayState>();
  auto* input = GameObject::Create("Input")->AddComponent<InputManager>();
  state->playerCar = car;
  // The lost life reaches the car through the run's state and sets the same limit of 10 as a
  // direct LowSpeed(true).
  state->HandleLiveLost();
  EXPECT_FLOAT_EQ(car->maxVelocity, 10.0f);
  state->ReturnPlayingGameState();
  EXPECT_FLOAT_EQ(car->maxVelocity, 120.0f);  // the run's limits are 0: the car's own come back
  EXPECT_FLOAT_EQ(car->minVelocity, 100.0f);

  // Declared before the subscription whose callback writes to it, so it is destroyed after that
  // handle.
  std::vector<float> throttles;
  auto heard = input->ActionInputRegistered.Subscribe([&](game::InputAction action, float value) {
    if (action == game::InputAction::Throttle) throttles.push_back(value);
  });
  GameObject* particles = GameObject::Create("Particles");
  particles->SetActive(false);
  car->immortalParticles = particles;
  cars->actualCar = game::PlayerCarsManager::PlayerCar(car, nullptr, nullptr, nullptr);
  auto* respawn = run->AddComponent<game::RespawnController>();
  // Set so that the respawn has a brake to release. It must also send one throttle of 0 and no
  // more.
  car->SetBreak(true);
  respawn->Respawn(false);
  EXPECT_EQ(throttles, (std::vector<float>{0.0f}));
  EXPECT_FALSE(car->Break());

  // Switching on takes effect within the call, while switching off waits for frames, which is why
  // only the second call is followed by a Step.
  respawn->SetInvincibleActive(true);
  EXPECT_TRUE(particles->ActiveSelf());
  respawn->SetInvincibleActive(false);
  Step(12);  // once nothing has touched the bike for 0.1 s
  EXPECT_FALSE(particles->ActiveSelf());
}

}  // namespace
