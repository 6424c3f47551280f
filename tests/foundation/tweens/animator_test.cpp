/*
 * Runs Animator tweens on a live engine and checks where a transform, a sprite colour or mesh
 * colours stand after a known number of frames. A test starts a routine on the fixture's
 * component, steps the engine and reads the result. Starting a routine already runs its first
 * part, and the next frame still shows fraction 0, so a one second tween needs five quarter-second
 * frames. Quarters are exact in binary, which is why many results are compared without a
 * tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/mesh.hpp"
#include "engine/render/sprite.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/tweens/animator.hpp"

namespace {

using engine::Color;
using engine::Vector3;
using game::Animator;
using game::Ease;

struct Runner : engine::Component {};

// Frames of a quarter second, so that clock readings and fractions are exact.
constexpr float kFrame = 0.25f;

class AnimatorTest : public foundation_testing::FoundationFixture {
 protected:
  AnimatorTest() {
    object = engine::GameObject::Create("tweened");
    host = object->AddComponent<Runner>();
  }

  engine::Transform& Placement() { return object->GetTransform(); }
  void Frame() { Step(1, kFrame); }
  // x of the local position at the start and after each of `frames` frames.
  std::vector<float> TrackX(int frames) {
    // The first reading is taken before any frame, so the result has frames + 1 entries. Start the
    // tween before calling this, or entry 0 will not show what the start itself did.
    std::vector<float> xs{Placement().LocalPosition().x};
    for (int i = 0; i < frames; ++i) {
      Frame();
      xs.push_back(Placement().LocalPosition().x);
    }
    return xs;
  }

  engine::GameObject* object = nullptr;
  Runner* host = nullptr;
};

TEST_F(AnimatorTest, LinearMoveShowsTheStartTwiceAndEndsExactlyAFrameAfterItsDuration) {
  const engine::RoutineHandle tween = host->StartRoutine(Animator::MoveTo(&Placement(), {4.0f, 0.0f, 0.0f}, 1.0f));
  // Frame one still has fraction 0; the next three have 0.25, 0.5 and 0.75 of the way to 4, and
  // the fifth reaches the target and ends the routine.
  EXPECT_EQ(TrackX(5), (std::vector<float>{0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
  EXPECT_FALSE(Host().GetScheduler().IsRunning(tween));
}

TEST_F(AnimatorTest, GameClockTweensStandStillAtTimeScaleZeroWhileRealTimeOnesFinish) {
  engine::GameObject* other = engine::GameObject::Create("real");
  engine::Time::SetTimeScale(0.0f);
  host->StartRoutine(Animator::MoveTo(&Placement(), {4.0f, 0.0f, 0.0f}, 1.0f));
  host->StartRoutine(Animator::ScaleToRealTime(&other->GetTransform(), {3.0f, 3.0f, 3.0f}, 1.0f));
  // Eight frames are two unscaled seconds, more than the one second tween needs, so the move has
  // had time to finish and stays at 0 because its clock gains nothing.
  Step(8, kFrame);
  EXPECT_EQ(Placement().LocalPosition().x, 0.0f);
  EXPECT_EQ(other->GetTransform().LocalScale(), (Vector3{3.0f, 3.0f, 3.0f}));
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(TrackX(5).back(), 4.0f);
}

TEST_F(AnimatorTest, EasedMoveFollowsTheEquation) {
  Placement().SetLocalPosition({1.0f, 0.0f, 0.0f});
  host->StartRoutine(Animator::MoveTo(&Placement(), {3.0f, 0.0f, 0.0f}, 1.0f, Ease::EaseInQuad));
  // 1 + 2 u^2 for u = 0, 0, 0.25, 0.5, 0.75, then the target.
  EXPECT_EQ(TrackX(5), (std::vector<float>{1.0f, 1.0f, 1.125f, 1.5f, 2.125f, 3.0f}));
}

TEST_F(AnimatorTest, EasedRotationInterpolatesTheAnglesTheLongWayRound) {
  Placement().SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
  host->StartRoutine(Animator::RotateTo(&Placement(), {0.0f, 0.0f, 10.0f}, 1.0f, Ease::Linear));
  Step(3, kFrame);  // half way: 350 - 340 / 2 = 180 degrees, where the short way would be at 0
  // A direction is compared because one rotation can have several sets of Euler angles. At 180
  // degrees about z the right axis points to -x; the short way would give +1 here.
  const Vector3 right = Placement().LocalRotation() * Vector3::Right();
  EXPECT_NEAR(right.x, -1.0f, 1e-5f);
  Step(2, kFrame);
  EXPECT_NEAR(Placement().LocalEulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(AnimatorTest, RotationWithAStartValueSnapsToItAtOnce) {
  host->StartRoutine(Animator::RotateTo(&Placement(), {0.0f, 90.0f, 0.0f}, {0.0f, 180.0f, 0.0f}, 1.0f));
  Vector3 forward = Placement().LocalRotation() * Vector3::Forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);  // turned to the right before any time has passed
  Step(5, kFrame);
  forward = Placement().LocalRotation() * Vector3::Forward();
  EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
}

TEST_F(AnimatorTest, SpriteColourApproachesFromItsCurrentColourAndEndsExactly) {
  auto* sprite = object->AddComponent<engine::Sprite>();
  sprite->color = Color::Black();
  host->StartRoutine(Animator::LerpColor(sprite, Color::White(), 1.0f));
  Step(2, kFrame);
  EXPECT_EQ(sprite->color.r, 0.25f);
  Frame();  // from 0.25 towards 1 by 0.5: faster than a fixed start would go
  EXPECT_EQ(sprite->color.r, 0.625f);
  // By the same rule the fourth frame gives 0.625 + 0.375 * 0.75 = 0.90625, so white has to be
  // reached in full on the fifth.
  Step(2, kFrame);
  EXPECT_EQ(sprite->color, Color::White());
}

TEST_F(AnimatorTest, MeshColourGoesLinearlyOverEveryVertex) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices.resize(3);
  host->StartRoutine(Animator::LerpColorRealTime(mesh, Color::Black(), Color::White(), 1.0f));
  Step(3, kFrame);
  // The mesh was given three vertices and no colours, so the tween has to size the colour array.
  // Checking the size first matters, as the loop below would pass on an empty array.
  ASSERT_EQ(mesh->colors.size(), 3u);
  for (const Color& colour : mesh->colors) EXPECT_EQ(colour, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  Step(2, kFrame);
  for (const Color& colour : mesh->colors) EXPECT_EQ(colour, Color::White());
}

TEST_F(AnimatorTest, ZeroDurationWritesNoNaNAndEndsOnTheSecondStep) {
  Placement().SetLocalScale({2.0f, 2.0f, 2.0f});
  host->StartRoutine(Animator::ScaleTo(&Placement(), {5.0f, 5.0f, 5.0f}, 0.0f, Ease::EaseOutBack));
  // Elapsed 0 over duration 0 would be NaN, so the start must leave a valid pose; the single frame
  // below then finishes both tweens.
  EXPECT_EQ(Placement().LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
  host->StartRoutine(Animator::RotateTo(&Placement(), {0.0f, 45.0f, 0.0f}, 0.0f));
  EXPECT_FALSE(std::isnan(Placement().LocalRotation().w));
  Frame();
  EXPECT_EQ(Placement().LocalScale(), (Vector3{5.0f, 5.0f, 5.0f}));
  EXPECT_NEAR(Placement().LocalEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(AnimatorTest, AnEaseOutsideTheKindsIsReportedAndRunsLinear) {
  host->StartRoutine(Animator::MoveTo(&Placement(), {4.0f, 0.0f, 0.0f}, 1.0f, static_cast<Ease>(41)));
  // The log is read before any frame has run, so the report must come from starting the tween.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "41 is not an easing kind"));
  EXPECT_EQ(TrackX(5), (std::vector<float>{0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST_F(AnimatorTest, StoppedHalfwayStaysHalfwayAndADestroyedTargetEndsQuietly) {
  host->StartRoutine("move", Animator::MoveTo(&Placement(), {4.0f, 0.0f, 0.0f}, 1.0f));
  Step(3, kFrame);
  host->StopRoutine("move");
  Step(4, kFrame);
  EXPECT_EQ(Placement().LocalPosition().x, 2.0f);

  engine::GameObject* doomed = engine::GameObject::Create("doomed");
  const engine::RoutineHandle tween = host->StartRoutine(Animator::MoveTo(&doomed->GetTransform(), {1.0f, 1.0f, 1.0f}, 1.0f));
  engine::Destroy(doomed);
  // The host lives on and just the target is destroyed, so the routine has to notice the loss
  // itself instead of being stopped along with its component.
  Step(2, kFrame);
  EXPECT_FALSE(Host().GetScheduler().IsRunning(tween));
}

TEST_F(AnimatorTest, PingPongRunsLegsBothWaysUntilItsCallerStops) {
  const Animator::AnimationDelegate leg = [](engine::Ref<engine::Transform> transform, Vector3 from, Vector3 to,
                                             float time) { return Animator::MoveTo(transform, from, to, time); };
  host->StartRoutine(Animator::PingPongAnimation(leg, &Placement(), {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.5f, host));
  // Each leg of 0.5 s takes four frames here: start, start, middle, end.
  EXPECT_EQ(TrackX(8), (std::vector<float>{-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, -1.0f, -1.0f}));
  host->StopAllRoutines();
  Step(4, kFrame);
  EXPECT_EQ(Placement().LocalPosition().x, -1.0f);
  // A count of 0 shows that neither the outer loop nor the leg it was running is left behind.
  EXPECT_EQ(Host().GetScheduler().RunningCount(), 0u);
}

}  // namespace
