/*
 * Runs three animation components in a stepped engine and checks the positions and states they
 * reach: a movement between two points, a slide in from a screen edge, and a looping scale and
 * rotation. The tests build their objects by hand, set the parameters, call Play and advance time
 * with Step. Game statics are shared between tests, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "src/run/animation/looping_animation.hpp"
#include "src/run/animation/scene_object_movement_animation.hpp"
#include "src/run/animation/screen_edge_animation.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

class AnimationPartsTest : public testing_support::SceneFixture {
 protected:
  AnimationPartsTest() { testing_support::ResetGameStatics(); }
  ~AnimationPartsTest() override {
    // The host quits first, so that anything its objects write to the statics while shutting down
    // is wiped by the reset.
    Host().Quit();
    testing_support::ResetGameStatics();
  }
};

using SceneObjectMovementAnimationTest = AnimationPartsTest;
using ScreenEdgeAnimationTest = AnimationPartsTest;
using LoopingAnimationTest = AnimationPartsTest;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(SceneObjectMovementAnimationTest, TimeZeroJumpsToTheFinishInTheParentsSpace) {
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  GameObject* element = GameObject::Create("Element", &parent->GetTransform());
  auto* move = element->AddComponent<game::SceneObjectMovementAnimation>();
  // The finish is a world position. With the parent at x = 10, taking it as a local one would put
  // the element at x = 22 instead of 12.
  move->Play({0, 0, 0}, {12.0f, 1.0f, 0.0f}, 0.0f);
  EXPECT_TRUE(log.Contains("Animation time is set to 0"));
  ExpectNear(element->GetTransform().Position(), {12.0f, 1.0f, 0.0f});
}

TEST_F(SceneObjectMovementAnimationTest, APausedGameStillMovesOnRealTime) {
  auto* move = GameObject::Create("Element")->AddComponent<game::SceneObjectMovementAnimation>();
  move->animationParameters.time = 0.5f;
  move->animationParameters.movementVector = {0.0f, 2.0f, 0.0f};
  // With the scaled clock standing still, only real time can carry the movement to its end.
  Host().GetClock().SetTimeScale(0.0f);
  move->Play();
  Step(60);
  ExpectNear(move->GetTransform().LocalPosition(), {0.0f, 2.0f, 0.0f});
  move->Reset();
  ExpectNear(move->GetTransform().LocalPosition(), {0.0f, 0.0f, 0.0f});
}

// 1920 x 1080, orthographic size 5, an element of extent (1, 0.5): hidden to the right it lies
// 1 + 16/9 x 5 units right of the camera; shown at the top its top edge touches the view's.
TEST_F(ScreenEdgeAnimationTest, HiddenAndShownPositionsTouchTheEdges) {
  Host().GetInput().SetScreenSize(1920, 1080);
  GameObject* cameraObject = GameObject::Create("GUICamera");
  cameraObject->SetTag("GUICamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5.0f;
  GameObject* element = GameObject::Create("Element");
  // The small y offset shows that hiding to the right changes x alone: x becomes about 9.889 while
  // y stays 0.25.
  element->GetTransform().SetPosition({0.0f, 0.25f, 0.0f});
  auto* box = element->AddComponent<engine::BoxCollider>();
  box->size = {2.0f, 1.0f, 0.1f};
  auto* edge = element->AddComponent<game::ScreenEdgeAnimation>();
  edge->setOffscreenAtStart = false;
  const Vector3 right = edge->HiddenPosition(game::OffscreenPlacement::Right);
  EXPECT_NEAR(right.x, 1.0f + 16.0f / 9.0f * 5.0f, 1e-4f);
  EXPECT_FLOAT_EQ(right.y, 0.25f);
  // Half the view height plus the element's half height: 5 + 0.5 = 5.5. Shown, the same half
  // height is subtracted, giving 4.5.
  EXPECT_NEAR(edge->HiddenPosition(game::OffscreenPlacement::Top).y, 5.5f, 1e-5f);
  EXPECT_NEAR(edge->ShownPosition(game::OffscreenPlacement::Top).y + 0.5f, 5.0f, 1e-5f);
  edge->animationParameters.time = 0.2f;
  // Play puts the element at the hidden position at once, then slides it from 5.5 down to 4.5 as
  // time is stepped.
  edge->Play(game::OffscreenPlacement::Top);
  EXPECT_NEAR(element->GetTransform().Position().y, 5.5f, 1e-5f);
  Step(30);
  EXPECT_NEAR(element->GetTransform().Position().y, 4.5f, 1e-4f);
}

TEST_F(LoopingAnimationTest, PlayStopAndResetStates) {
  auto* idle = GameObject::Create("Idle")->AddComponent<game::LoopingAnimation>();
  // No aspect is switched on, so Play starts nothing, and Reset has to cope with an animation that
  // never ran.
  idle->Play();
  EXPECT_FALSE(idle->IsAnimating());
  idle->Reset();
  EXPECT_EQ(idle->GetTransform().LocalScale(), Vector3::One());

  auto* pulse = GameObject::Create("Pulse")->AddComponent<game::LoopingAnimation>();
  pulse->animationAspects = {.animateScale = true, .animateRotation = true};
  pulse->Play();
  EXPECT_TRUE(pulse->IsAnimating());
  Step(20);
  EXPECT_NE(pulse->GetTransform().LocalScale(), Vector3::One());
  pulse->Stop();
  EXPECT_TRUE(pulse->IsAnimating());  // the smooth stop takes 0.25 s
  Step(30);
  EXPECT_FALSE(pulse->IsAnimating());
  ExpectNear(pulse->GetTransform().LocalScale(), Vector3::One());
  pulse->Play();
  Step(10);
  // Unlike Stop, Reset ends the animation within the call and restores the scale exactly, hence
  // the exact comparison here and the tolerance after the smooth stop.
  pulse->Reset();
  EXPECT_FALSE(pulse->IsAnimating());
  EXPECT_EQ(pulse->GetTransform().LocalScale(), Vector3::One());
}

}  // namespace
