/*
 * Checks the run's visual effects one at a time: pooled explosions, police lights, side sparks,
 * the flash, the blink and the spinning pickup. The explosion tests need a started run with its
 * bike and controller, while the others build just the objects an effect touches and advance it
 * with Step or call its handlers. The pause scale is global state, so the second fixture resets
 * the game statics before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "run/gameplay/run_fixture.hpp"
#include "src/run/presentation/blink_effect.hpp"
#include "src/run/presentation/effects_controller.hpp"
#include "src/run/presentation/flash_effect.hpp"
#include "src/run/presentation/police_lights.hpp"
#include "src/run/presentation/side_collision.hpp"
#include "src/run/presentation/power_up_presentation.hpp"
#include "src/run/presentation/visual_effect.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

class EffectsControllerTest : public run_testing::RunFixture {
 protected:
  void SetUp() override {
    StartRun();
    Step();
    effects_ = game::EffectsController::Instance();
    ASSERT_NE(effects_, nullptr);
  }
  game::EffectsController* effects_ = nullptr;
};

TEST_F(EffectsControllerTest, TheSixthBigExplosionGrowsThePoolAndTheFirstFiveStay) {
  std::vector<GameObject*> copies;
  for (int i = 0; i < 6; ++i) copies.push_back(effects_->Explode(effects_->bigEffect.Get(), {10.0f * i, 0.0f, 0.0f}));
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(copies[static_cast<std::size_t>(i)], nullptr);
    EXPECT_EQ(copies[static_cast<std::size_t>(i)]->GetTransform().Position(), (Vector3{10.0f * i, 0.0f, 0.0f}));
    // Compares each copy with the earlier ones, 15 pairs in all. Had the sixth call reused the
    // first copy, that copy would now stand at x = 50 instead of 0.
    for (int j = 0; j < i; ++j) EXPECT_NE(copies[static_cast<std::size_t>(i)], copies[static_cast<std::size_t>(j)]);
  }
}

TEST_F(EffectsControllerTest, EveryLifeLostExplodesOnTheBikeModel) {
  engine::Transform& model = Bike().model->GetTransform();
  // All three losses come within one frame, so no earlier explosion has time to end before the
  // count.
  for (int life = 0; life < 3; ++life) Run().eLiveLost.Raise();
  // The pool's copies wait on the model; the three spawned are the ones switched on.
  int explosions = 0;
  int waiting = 0;
  for (engine::Transform* child : model.Children()) {
    if (!child->GetGameObject().GetComponent<game::VisualEffect>()) continue;
    ++(child->GetGameObject().ActiveSelf() ? explosions : waiting);
  }
  EXPECT_EQ(explosions, 3);
  EXPECT_EQ(waiting, game::EffectsController::kPlayerCarEffects - 3);
}

class PresentationEffectsTest : public testing_support::SceneFixture {
 protected:
  PresentationEffectsTest() { testing_support::ResetGameStatics(); }
  ~PresentationEffectsTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }
};

using FlashEffectTest = PresentationEffectsTest;
using BlinkEffectTest = PresentationEffectsTest;
using RotatePowerupTest = PresentationEffectsTest;
using PoliceLightsTest = PresentationEffectsTest;
using SideCollisionTest = PresentationEffectsTest;

TEST_F(PoliceLightsTest, TheLightsAlternateEveryQuarterSecondUntilSwitchedOff) {
  GameObject* car = GameObject::Create("Police");
  auto* lights = car->AddComponent<game::PoliceLights>();
  lights->redLight = GameObject::Create("Red", &car->GetTransform());
  lights->blueLight = GameObject::Create("Blue", &car->GetTransform());
  Step();
  // Which light starts is left open: the test remembers it, checks that the other one differs, and
  // later checks that the pair has swapped.
  const bool red = lights->redLight->ActiveSelf();
  EXPECT_NE(red, lights->blueLight->ActiveSelf());
  Step(16);  // past 0.25 s
  EXPECT_NE(lights->redLight->ActiveSelf(), red);
  EXPECT_NE(lights->redLight->ActiveSelf(), lights->blueLight->ActiveSelf());
  lights->SwitchLightsState(false);
  // 30 steps is nearly twice the 16 that made the lights swap, so a timer still running would have
  // switched one on again.
  Step(30);
  EXPECT_FALSE(lights->redLight->ActiveSelf());
  EXPECT_FALSE(lights->blueLight->ActiveSelf());
}

TEST_F(SideCollisionTest, TrafficOnEitherSideShowsThatSidesEffectUntilTheTouchEnds) {
  // The layer is what sets the car apart from the wall, which is otherwise built the same way, so
  // the project's layer table goes in first.
  game::Layers::ApplyProjectLayerTable(Host().GetLayers());
  GameObject* bike = GameObject::Create("Bike");
  auto* left = bike->AddComponent<engine::BoxCollider>();
  auto* right = bike->AddComponent<engine::BoxCollider>();
  auto* sides = bike->AddComponent<game::SideCollision>();
  sides->leftCollider = left;
  sides->rightCollider = right;
  sides->leftEffect = GameObject::Create("LeftSparks");
  sides->rightEffect = GameObject::Create("RightSparks");
  sides->leftEffect->SetActive(false);
  sides->rightEffect->SetActive(false);
  GameObject* car = GameObject::Create("Car");
  car->SetLayer(game::Layers::EnemyCarLayer());
  auto* carBox = car->AddComponent<engine::BoxCollider>();
  GameObject* wall = GameObject::Create("Wall");
  auto* wallBox = wall->AddComponent<engine::BoxCollider>();

  // The contact is made by hand and passed straight to the handlers, so no physics step is
  // involved. thisCollider picks the side and otherCollider decides whether the touch counts as
  // traffic.
  engine::Collision touch;
  touch.contactCount = 1;
  touch.contacts[0].thisCollider = right;
  touch.contacts[0].otherCollider = wallBox;  // not traffic
  sides->OnCollisionEnter(touch);
  EXPECT_FALSE(sides->rightEffect->ActiveSelf());
  touch.contacts[0].otherCollider = carBox;
  sides->OnCollisionEnter(touch);
  EXPECT_TRUE(sides->rightEffect->ActiveSelf());
  touch.contacts[0].thisCollider = left;
  sides->OnCollisionEnter(touch);
  EXPECT_TRUE(sides->leftEffect->ActiveSelf());
  sides->OnCollisionExit(engine::Collision{});
  EXPECT_FALSE(sides->leftEffect->ActiveSelf());
  EXPECT_FALSE(sides->rightEffect->ActiveSelf());
}

TEST_F(FlashEffectTest, ShowsTwentyFramesAndRestartsOpaque) {
  GameObject* object = GameObject::Create("Flash");
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  auto material = std::make_shared<engine::Material>();
  renderer->SetSharedMaterial(material);
  renderer->SetEnabled(false);
  auto* flash = object->AddComponent<game::FlashEffect>();
  flash->Play();
  EXPECT_FLOAT_EQ(material->color.a, 0.95f);
  Step(5);
  // Restarts the count after 5 frames. The flash then stays up for 19 more and goes off on the
  // 20th; without the restart it would have ended after 15.
  flash->Play();
  EXPECT_FLOAT_EQ(material->color.a, 0.95f);
  Step(19);
  EXPECT_TRUE(renderer->Enabled());
  Step();
  EXPECT_FALSE(renderer->Enabled());
}

TEST_F(BlinkEffectTest, ShrinksAsTheWatchedObjectTurnsAway) {
  GameObject* origin = GameObject::Create("Origin");
  GameObject* destination = GameObject::Create("Destination");
  destination->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
  GameObject* turned = GameObject::Create("Turned");
  auto* blink = GameObject::Create("Blink")->AddComponent<game::BlinkEffect>();
  blink->origin = &origin->GetTransform();
  blink->destination = &destination->GetTransform();
  blink->rotatedObject = &turned->GetTransform();
  struct Case {
    float yaw;
    float scale;
  };
  // The turn is measured from straight ahead in either direction, so 350 counts as 10 degrees. The
  // numbers fit 1 - (10 / 40)^2 = 0.9375, which reaches 0 at 40 degrees; 300 counts as 60 and
  // stays at 0 rather than going negative.
  for (const Case& c : {Case{350.0f, 0.9375f}, Case{0.0f, 1.0f}, Case{40.0f, 0.0f}, Case{300.0f, 0.0f}}) {
    turned->GetTransform().SetEulerAngles({0.0f, c.yaw, 0.0f});
    Step();
    EXPECT_NEAR(blink->scale, c.scale, 1e-4f) << c.yaw;
    EXPECT_NEAR(blink->GetTransform().LocalScale().x, c.scale, 1e-4f);
  }
  // The blink sits 1 unit from the origin toward the destination, which is 10 units away.
  EXPECT_NEAR(blink->GetTransform().Position().z, 1.0f, 1e-5f);
}

TEST_F(RotatePowerupTest, StandsStillWhileTheRunIsPaused) {
  auto* spin = GameObject::Create("Pickup")->AddComponent<game::RotatePowerup>();
  const engine::Quaternion start = spin->GetTransform().Rotation();
  // Frames still pass while the game time scale is 0, so this shows that the spin follows the
  // game's own scale and not just the frame count.
  game::GameplayState::gameTimeScale = 0.0f;
  Step(10);
  EXPECT_EQ(spin->GetTransform().Rotation(), start);
  game::GameplayState::gameTimeScale = 1.0f;
  Step(10);
  EXPECT_NE(spin->GetTransform().Rotation(), start);
}

}  // namespace
