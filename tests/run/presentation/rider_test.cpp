#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/animation/animation_state_controller.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "run/gameplay/run_fixture.hpp"
#include "engine/physics/box_collider.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/presentation/bike_animations.hpp"
#include "src/run/presentation/bike_menu_animations.hpp"
#include "src/run/presentation/model_tilt.hpp"
#include "src/run/presentation/skid_marks.hpp"
#include "src/run/presentation/stunt_button.hpp"
#include "src/run/presentation/vehicle_effects.hpp"
#include "src/screens/button_effect.hpp"
#include "src/touchui/touch_observer.hpp"

namespace {

using engine::GameObject;

class RiderTest : public run_testing::RunFixture {
 protected:
  static game::ModelTilt& Tilt() { return *Bike().GetGameObject().GetComponent<game::ModelTilt>(); }
  static engine::AnimationStateController& Rider() {
    return *Bike().GetGameObject().GetComponentInChildren<engine::AnimationStateController>();
  }
};

using ModelTiltTest = RiderTest;
using BikeAnimationsTest = RiderTest;
using VehicleEffectsTest = RiderTest;

// A release after holding reverses the steering, so the bike slides for a few steps. The slips
// are 0.35 on every sliding frame and for 9 frames after the last one, then 0; never while
// invincible.
TEST_F(ModelTiltTest, SlipsLastNineFramesAfterASlideAndAreZeroWhileInvincible) {
  StartRun();
  Hold();
  StepSeconds(2.0f);
  for (bool invincible : {false, true}) {
    SCOPED_TRACE(invincible);
    PowerUps().isInvicible = invincible;
    int sinceSlide = 100;
    int slides = 0;
    bool holding = true;
    for (int frame = 0; frame < 240; ++frame) {
      if (frame % 40 == 0) {
        holding = !holding;
        holding ? Hold() : Release();
      }
      Step();
      sinceSlide = Bike().Slide() != 0.0f ? 0 : sinceSlide + 1;
      if (sinceSlide == 0) ++slides;
      const float expected = !invincible && sinceSlide <= 9 ? 0.35f : 0.0f;
      EXPECT_FLOAT_EQ(Tilt().leftSlip, expected) << frame;
      EXPECT_FLOAT_EQ(Tilt().rightSlip, expected) << frame;
    }
    if (!invincible) {
      EXPECT_GT(slides, 0);
    }
  }
  PowerUps().isInvicible = false;
}

TEST_F(ModelTiltTest, AShakeWhileTheClipPlaysIsIgnored) {
  StartRun();
  Step();
  engine::ClipPlayer& shake = *Tilt().anim;
  Tilt().ShakeAnimation();
  Tilt().ShakeAnimation();
  EXPECT_EQ(shake.StartCount("shake"), 1);
  StepSeconds(1.0f);
  Tilt().ShakeAnimation();
  EXPECT_EQ(shake.StartCount("shake"), 2);
}

// The throttle edge starts a stunt when the first draw is below 0.5; the second draw below 0.66
// picks stunt 1.
TEST_F(BikeAnimationsTest, AThrottlePressStartsAStuntHalfTheTime) {
  StartRun();
  Step();
  int starts = 0;
  int ends = 0;
  game::BikeAnimations::OnStuntStart.Add([&] { ++starts; });
  game::BikeAnimations::OnStuntEnd.Add([&] { ++ends; });
  struct Case {
    float chance;
    float pick;
    bool stunt;
    float stuntVal;
  };
  for (const Case& c : {Case{0.4f, 0.6f, true, 1.0f}, Case{0.6f, 0.6f, false, 0.0f}, Case{0.4f, 0.7f, true, 0.0f}}) {
    SCOPED_TRACE(c.chance + c.pick);
    const int startsBefore = starts;
    Host().GetRandom().ScriptValues({c.chance, c.pick});
    Hold();
    Step();
    EXPECT_EQ(starts - startsBefore, c.stunt ? 1 : 0);
    if (c.stunt) {
      EXPECT_FLOAT_EQ(Rider().GetFloat("Stunt_Val"), c.stuntVal);
    }
    Release();
    Step();  // throttle 0 ends a stunt
    EXPECT_FALSE(Rider().GetBool("Stunt"));
    EXPECT_EQ(starts, ends);
    Host().GetRandom().ScriptValues({});
  }
  EXPECT_FLOAT_EQ(Rider().GetFloat("Bike_Type"), 0.0f);
  EXPECT_TRUE(Rider().GetBool("Move"));
}

// A counted close overtake waves, picking one of the two waves, only while riding straight and
// neither stunting, braking nor locked.
TEST_F(BikeAnimationsTest, ACloseOvertakeWavesOnlyWhenFree) {
  StartRun();
  Step();
  game::BikeAnimations& rider = *game::BikeAnimations::Instance();
  ASSERT_LT(std::abs(rider.SteerRatio()), rider.steerThreshold);
  bool waved[2] = {false, false};
  for (int i = 0; i < 40; ++i) {
    Score().CloseOvertakeEvent.Raise();
    const float wave = Rider().GetFloat("Wave");
    ASSERT_TRUE(wave == 0.0f || wave == 1.0f) << wave;
    waved[static_cast<int>(wave)] = true;
  }
  EXPECT_TRUE(waved[0] && waved[1]);
  EXPECT_EQ(Rider().TriggerCount("Wave_trigger"), 40);
  for (bool* busy : {&rider.isStunting, &rider.isBraking, &rider.stuntsLocked}) {
    *busy = true;
    Score().CloseOvertakeEvent.Raise();
    *busy = false;
  }
  EXPECT_EQ(Rider().TriggerCount("Wave_trigger"), 40);
}

// A bike shown outside a run sets its type on every rider animator when made and whenever it is
// switched on again.
using BikeMenuAnimationsTest = testing_support::SceneFixture;

TEST_F(BikeMenuAnimationsTest, TheTypeIsSetWhenMadeAndWhenSwitchedOn) {
  GameObject* bike = nullptr;
  std::vector<engine::AnimationStateController*> riders;
  {
    engine::Engine::Construction build(Host());
    bike = GameObject::Create("MenuBike");
    for (const char* name : {"Rider", "Passenger"})
      riders.push_back(GameObject::Create(name, &bike->GetTransform())->AddComponent<engine::AnimationStateController>());
    bike->AddComponent<game::BikeMenuAnimations>()->type = game::BikeAnimations::BikeType::Chopper;
  }
  for (const auto* rider : riders) EXPECT_FLOAT_EQ(rider->GetFloat("Bike_Type"), 1.0f);
  bike->SetActive(false);
  riders[0]->SetFloat("Bike_Type", 0.0f);
  bike->SetActive(true);
  EXPECT_FLOAT_EQ(riders[0]->GetFloat("Bike_Type"), 1.0f);
  Host().Quit();
}

TEST_F(VehicleEffectsTest, HeadlightsOnlyInTheNightScenes) {
  StartRun();
  for (int scene = 1; scene <= 5; ++scene) {
    SCOPED_TRACE(scene);
    game::LoadingSettings::gameScene = static_cast<game::SceneType>(scene);
    GameObject* lights = nullptr;
    {
      engine::Engine::Construction build(Host());
      GameObject* bike = GameObject::Create("Bike");
      lights = GameObject::Create("Headlights", &bike->GetTransform());
      bike->AddComponent<game::VehicleEffects>()->headlights = lights;
    }
    EXPECT_EQ(lights->ActiveSelf(), scene >= 4);
  }
}

// A rider on a still driving controller whose speed and sideways shift the test sets, the
// power-up state, and a stunt button with its touch button, press effect, looks and collider.
class StuntRigTest : public testing_support::SceneFixture {
 protected:
  StuntRigTest() {
    testing_support::ResetGameStatics();
    engine::Engine::Construction build(Host());
    powerUps_ = GameObject::Create("PowerUps")->AddComponent<game::PowerUpsManagerNew>();
    GameObject* button = GameObject::Create("StuntButton");
    collider_ = button->AddComponent<engine::BoxCollider>();
    collider_->isTrigger = true;
    effect_ = button->AddComponent<game::ButtonEffect>();
    effect_->scaleMultiplier = 0.5f;
    observer_ = button->AddComponent<game::ButtonObserver>();
    stunt_ = button->AddComponent<game::StuntButton>();
    stunt_->activeTexture = GameObject::Create("Active", &button->GetTransform());
    stunt_->inactiveTexture = GameObject::Create("Inactive", &button->GetTransform());
    GameObject* bike = GameObject::Create("Bike");
    bike_ = bike->AddComponent<game::PlayerVehicleController>();
    bike_->SetEnabled(false);
    rider_ = GameObject::Create("Rider", &bike->GetTransform())->AddComponent<engine::AnimationStateController>();
    animations_ = bike->AddComponent<game::BikeAnimations>();
  }
  ~StuntRigTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // Rides at `speed` with the signed sideways ratio `p` and the throttle held, for one frame.
  void Ride(float speed, float p) {
    bike_->speed = speed;
    bike_->shiftMultiplier = p * bike_->maxShiftMultiplier * bike_->handling;
    bike_->throttle = 1.0f;
    Step();
  }
  [[nodiscard]] bool ButtonAllowed() const {
    const bool active = stunt_->activeTexture->ActiveSelf();
    EXPECT_NE(active, stunt_->inactiveTexture->ActiveSelf());
    EXPECT_EQ(collider_->Enabled(), active);
    return active;
  }

  game::PowerUpsManagerNew* powerUps_ = nullptr;
  engine::BoxCollider* collider_ = nullptr;
  game::ButtonEffect* effect_ = nullptr;
  game::ButtonObserver* observer_ = nullptr;
  game::StuntButton* stunt_ = nullptr;
  game::PlayerVehicleController* bike_ = nullptr;
  engine::AnimationStateController* rider_ = nullptr;
  game::BikeAnimations* animations_ = nullptr;
};

using StuntButtonTest = StuntRigTest;

// Each row follows a row with the other answer, so both changes of the button's look are seen.
TEST_F(StuntRigTest, StuntsArePossibleOnlyStraightFastUnlockedAndNotInvincible) {
  EXPECT_FALSE(ButtonAllowed());  // the not-allowed look from the start
  const float stuntSpeed = 85.0f / 1.609344f;
  struct Case {
    const char* what;
    float speed;
    float p;
    bool locked;
    bool invincible;
    bool possible;
  };
  for (const Case& c : {Case{"straight and fast", 60.0f, 0.0f, false, false, true},
                        Case{"steering right", 60.0f, 0.11f, false, false, false},
                        Case{"nearly straight right", 60.0f, 0.09f, false, false, true},
                        Case{"steering left", 60.0f, -0.11f, false, false, false},
                        Case{"nearly straight left", 60.0f, -0.09f, false, false, true},
                        Case{"just below the stunt speed", stuntSpeed - 0.05f, 0.0f, false, false, false},
                        Case{"just above the stunt speed", stuntSpeed + 0.05f, 0.0f, false, false, true},
                        Case{"locked after braking", 60.0f, 0.0f, true, false, false},
                        Case{"unlocked", 60.0f, 0.0f, false, false, true},
                        Case{"invincible", 60.0f, 0.0f, false, true, false}}) {
    SCOPED_TRACE(c.what);
    animations_->stuntsLocked = c.locked;
    powerUps_->isInvicible = c.invincible;
    Ride(c.speed, c.p);
    EXPECT_EQ(animations_->additionalAnimationsAllowed, c.possible);
    EXPECT_EQ(ButtonAllowed(), c.possible);
  }
}

// During invincibility the button keeps its not-allowed look and ignores a press, but a
// throttle press still starts a stunt.
TEST_F(StuntRigTest, AThrottlePressStartsAStuntWhileInvincible) {
  powerUps_->isInvicible = true;
  Ride(60.0f, 0.0f);
  bike_->throttle = 0.0f;
  Step();
  observer_->OnTouchDown(nullptr);
  EXPECT_FALSE(animations_->isStunting);
  Host().GetRandom().ScriptValues({0.4f, 0.7f});
  Ride(60.0f, 0.0f);
  EXPECT_TRUE(animations_->isStunting);
  EXPECT_TRUE(rider_->GetBool("Stunt"));
  EXPECT_FALSE(ButtonAllowed());
}

// A brake (the throttle input below 0) while stunts are possible puts the rider in the front
// brake pose: no bend, stunts locked. Braking on while nearly straight keeps the pose; steering
// off straight ends it, and the stunts unlock 1 s later. A chopper never takes the pose.
TEST_F(StuntRigTest, ABrakeWhileStuntsArePossibleTakesTheFrontBrakePose) {
  auto* input = GameObject::Create("Input")->AddComponent<game::InputReceiver>();
  Host().GetRandom().ScriptValues({0.9f});  // the throttle edge starts no stunt
  Ride(60.0f, 0.0f);
  ASSERT_TRUE(animations_->additionalAnimationsAllowed);
  input->throttleInput = -1.0f;
  Ride(60.0f, 0.0f);
  EXPECT_TRUE(rider_->GetBool("Front_Brake"));
  EXPECT_FALSE(rider_->GetBool("Bend"));
  EXPECT_TRUE(animations_->stuntsLocked);
  Ride(60.0f, 0.05f);
  EXPECT_TRUE(rider_->GetBool("Front_Brake"));
  EXPECT_FALSE(animations_->additionalAnimationsAllowed);

  Ride(60.0f, 0.2f);  // off straight
  EXPECT_FALSE(rider_->GetBool("Front_Brake"));
  EXPECT_FALSE(animations_->isBraking);
  Step(50);
  EXPECT_TRUE(animations_->stuntsLocked);
  Step(15);
  EXPECT_FALSE(animations_->stuntsLocked);

  // Letting go of the brake ends the pose too.
  Ride(60.0f, 0.0f);
  Ride(60.0f, 0.0f);
  ASSERT_TRUE(rider_->GetBool("Front_Brake"));
  input->throttleInput = 0.0f;
  Ride(60.0f, 0.0f);
  EXPECT_FALSE(rider_->GetBool("Front_Brake"));

  animations_->type = game::BikeAnimations::BikeType::Chopper;
  Step(65);
  input->throttleInput = -1.0f;
  Ride(60.0f, 0.0f);
  Ride(60.0f, 0.0f);
  EXPECT_FALSE(rider_->GetBool("Front_Brake"));
  EXPECT_FALSE(animations_->stuntsLocked);
}

// The touch button's notifications, with or without a collider, start and end a stunt while
// stunts are possible; below the stunt speed the stunt ends and the press effect is released.
TEST_F(StuntButtonTest, PressAndReleaseDriveAStuntAndSlowingReleasesTheEffect) {
  Host().GetRandom().ScriptValues({0.9f});  // the throttle edge starts no stunt
  Ride(60.0f, 0.0f);
  ASSERT_TRUE(ButtonAllowed());
  ASSERT_FALSE(animations_->isStunting);
  int starts = 0;
  int ends = 0;
  game::BikeAnimations::OnStuntStart.Add([&] { ++starts; });
  game::BikeAnimations::OnStuntEnd.Add([&] { ++ends; });
  const engine::Vector3 released = stunt_->GetTransform().LocalScale();

  Host().GetRandom().ScriptValues({0.5f});  // stunt 1 needs a draw below 0.66
  observer_->OnTouchDown(collider_);
  EXPECT_TRUE(animations_->isStunting);
  EXPECT_FLOAT_EQ(rider_->GetFloat("Stunt_Val"), 1.0f);
  EXPECT_FALSE(rider_->GetBool("Bend"));
  EXPECT_EQ(stunt_->GetTransform().LocalScale(), released * 0.5f);
  observer_->OnTouchUp(nullptr);
  EXPECT_FALSE(animations_->isStunting);
  EXPECT_EQ(stunt_->GetTransform().LocalScale(), released);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);

  observer_->OnTouchDown(nullptr);
  ASSERT_TRUE(animations_->isStunting);
  Ride(40.0f, 0.0f);  // below the stunt speed
  EXPECT_FALSE(animations_->isStunting);
  EXPECT_FALSE(ButtonAllowed());
  EXPECT_EQ(stunt_->GetTransform().LocalScale(), released);
  EXPECT_EQ(ends, 2);

  // Stunts impossible: a press does nothing but the press effect.
  observer_->OnTouchDown(nullptr);
  EXPECT_FALSE(animations_->isStunting);
  EXPECT_EQ(starts, 2);
}

// Rigs with the skid marks' own parts: a driving controller and a pose that the test sets.
class SkidMarksTest : public testing_support::SceneFixture {
 protected:
  SkidMarksTest() { testing_support::ResetGameStatics(); }
  ~SkidMarksTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  game::SkidMarks* Rig(bool twoPoints) {
    engine::Engine::Construction build(Host());
    GameObject* bike = GameObject::Create("Bike");
    bike->AddComponent<game::PlayerVehicleController>()->SetEnabled(false);
    tilt_ = bike->AddComponent<game::ModelTilt>();
    tilt_->SetEnabled(false);
    GameObject* parent = GameObject::Create("Skidmarks", &bike->GetTransform());
    auto* marks = bike->AddComponent<game::SkidMarks>();
    marks->modelTilt = tilt_;
    marks->skidmarksParent = &parent->GetTransform();
    marks->singleSkidmark = &GameObject::Create("Single", &parent->GetTransform())->GetTransform();
    if (twoPoints) {
      marks->leftSkidmark = &GameObject::Create("Left", &parent->GetTransform())->GetTransform();
      marks->rightSkidmark = &GameObject::Create("Right", &parent->GetTransform())->GetTransform();
    }
    smoke_ = parent->AddComponent<engine::ParticleEmitter>();
    marks->smokeParticle = smoke_;
    builder_ = GameObject::Create("Builder")->AddComponent<engine::SkidMarkBuilder>();
    return marks;
  }

  game::ModelTilt* tilt_ = nullptr;
  engine::ParticleEmitter* smoke_ = nullptr;
  engine::SkidMarkBuilder* builder_ = nullptr;
};

TEST_F(SkidMarksTest, TwoContactPointsDrawTwoStripsAndOneDrawsTheMeanSlip) {
  for (bool twoPoints : {true, false}) {
    SCOPED_TRACE(twoPoints);
    game::SkidMarks* marks = Rig(twoPoints);
    Step();
    EXPECT_FLOAT_EQ(builder_->markWidth, 1.0f);
    tilt_->leftSlip = 0.35f;
    tilt_->rightSlip = 0.35f;
    marks->FixedUpdate();
    marks->FixedUpdate();
    EXPECT_EQ(builder_->StripsStarted(), twoPoints ? 2 : 1);
    EXPECT_EQ(builder_->SectionsAdded(), twoPoints ? 4u : 2u);
    EXPECT_FLOAT_EQ(smoke_->rateOverTime, 3.0f);
    tilt_->rightSlip = 0.0f;
    marks->FixedUpdate();
    EXPECT_FLOAT_EQ(builder_->At(marks->leftRearIndex).intensity, twoPoints ? 0.35f : 0.175f);
    tilt_->leftSlip = 0.0f;
    marks->FixedUpdate();
    EXPECT_FLOAT_EQ(smoke_->rateOverTime, 0.0f);
    EXPECT_FLOAT_EQ(smoke_->rateOverDistance, 0.0f);
    engine::DestroyImmediate(&marks->GetGameObject());
    engine::DestroyImmediate(&builder_->GetGameObject());
  }
}

}  // namespace

namespace {

// On a later level, a rider who lets go and presses again at speed starts a stunt about half the
// time, and the stunt lasts while the throttle stays held.
TEST_F(BikeAnimationsTest, PressingAgainAtSpeedStuntsHalfTheTimeOnALaterLevel) {
  StartRun(8, game::GameMode::TwoWay);
  StepSeconds(3.6f);
  game::BikeAnimations& rider = *game::BikeAnimations::Instance();
  int stunts = 0;
  constexpr int kPresses = 40;
  for (int press = 0; press < kPresses; ++press) {
    Release();
    Step(2);
    Bike().speed = 70.0f;  // cruising, above the stunt speed of about 52.8
    Hold();
    Step(3);
    if (rider.isStunting) {
      ++stunts;
      EXPECT_TRUE(Score().StuntsDrive());
    }
  }
  EXPECT_GT(stunts, kPresses / 4);
  EXPECT_LT(stunts, 3 * kPresses / 4);
}

}  // namespace
