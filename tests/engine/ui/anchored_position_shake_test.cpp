/*
 * Shakes a bar frame by frame and checks that it moves, stays within its strength, restarts from
 * its true start and ends exactly there. The reference from the first call is kept throughout,
 * since a new request on the same rect reuses that shake.
 */
#include <gtest/gtest.h>

#include "engine/ui/anchored_position_shake.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/scene_fixture.hpp"

namespace {

class ShakeTest : public testing_support::SceneFixture {};

TEST_F(ShakeTest, ShakesWithinItsStrengthAndEndsWhereItStarted) {
  auto* rect = engine::GameObject::Create("Bar")->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({10.0f, -20.0f});
  const engine::AnchoredPositionShake::Request request;  // 1 s, 50 px, vibrato 10, 90 degrees, fading
  engine::AnchoredPositionShake& shake = engine::AnchoredPositionShake::Shake(*rect, request);
  bool moved = false;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    const engine::Vector2 offset = rect->AnchoredPosition() - engine::Vector2{10.0f, -20.0f};
    EXPECT_LE(offset.Magnitude(), 50.0f + 1e-3f);
    moved = moved || offset.Magnitude() > 1.0f;
  }
  EXPECT_TRUE(moved);
  // A second shake mid-way starts over from the first one's start.
  engine::AnchoredPositionShake::Shake(*rect, request);
  // Back at the start without a Step; otherwise the offset of that moment would become the new
  // base and the bar would drift.
  EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{10.0f, -20.0f}));
  Step(30);
  EXPECT_TRUE(shake.Running());
  // Counted from the restart, 30 steps lie inside the one second and 61 go past it.
  Step(31);
  EXPECT_FALSE(shake.Running());
  EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{10.0f, -20.0f}));
  EXPECT_EQ(shake.Requests(), 2);
  EXPECT_EQ(shake.LastRequest().vibrato, 10);
  // On game time: nothing moves while the game is paused.
  engine::AnchoredPositionShake::Shake(*rect, request);
  engine::Time::SetTimeScale(0.0f);
  Step(120);
  EXPECT_TRUE(shake.Running());
}

}  // namespace
