/*
 * Pins curve and gradient sampling to values worked out by hand. Both tests build small key sets,
 * then sample before, between and after the keys, so blending and holding at the ends are checked
 * together. Default-built objects are sampled as well: with no keys they must still give a fixed
 * answer, 0 for a curve and white for a gradient.
 */
#include <gtest/gtest.h>

#include "engine/math/animation_curve.hpp"
#include "engine/math/gradient.hpp"

namespace {

using engine::AnimationCurve;
using engine::Color;
using engine::Gradient;

TEST(AnimationCurve, HermiteBetweenKeysAndHeldAtTheEnds) {
  // Flat tangents: the smoothstep between 0 and 10.
  const AnimationCurve ease({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 10.0f, 0.0f, 0.0f}});
  // Time 0.5 is a quarter of the 0 to 2 span: 3 x 0.0625 - 2 x 0.015625 = 0.15625, and times 10
  // that is 1.5625.
  const struct {
    float time;
    float value;
  } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.5625f}, {1.0f, 5.0f}, {1.5f, 8.4375f}, {2.0f, 10.0f}, {9.0f, 10.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ease.Evaluate(c.time), c.value) << c.time;
  // Tangents matter: a straight line through the keys stays straight.
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 2.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 0.5f);
  EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 1.5f);
  // The left key's out slope and the right key's in slope; keys sorted whatever the order given.
  const AnimationCurve bump({{1.0f, 0.0f, 5.0f, -2.0f}, {0.0f, 0.0f, 0.0f, 4.0f}});
  // Both key values are 0, so the slopes alone shape the result: 0.5 - 0.625 = -0.125.
  EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.125f * 4.0f - 0.125f * 5.0f);
  EXPECT_EQ(bump.LastKeyTime(), 1.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
  EXPECT_EQ(AnimationCurve().LastKeyTime(), 0.0f);
  EXPECT_EQ(AnimationCurve({{3.0f, 7.0f}}).Evaluate(-5.0f), 7.0f);
}

TEST(Gradient, ColourAndAlphaKeysBlendSeparately) {
  const Gradient gradient({{Color::Red(), 0.0f}, {Color::Green(), 0.5f}, {Color::Blue(), 1.0f}},
                          {{1.0f, 0.0f}, {0.0f, 1.0f}});
  EXPECT_EQ(gradient.Evaluate(0.0f), Color::Red());
  // Halfway from red to green but a quarter of the way along the alpha keys, hence alpha 0.75.
  EXPECT_EQ(gradient.Evaluate(0.25f), (Color{0.5f, 0.5f, 0.0f, 0.75f}));
  EXPECT_EQ(gradient.Evaluate(0.75f), (Color{0.0f, 0.5f, 0.5f, 0.25f}));
  EXPECT_EQ(gradient.Evaluate(2.0f), (Color{0.0f, 0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(gradient.Evaluate(-1.0f), Color::Red());
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

}  // namespace
