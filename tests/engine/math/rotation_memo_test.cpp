/*
 * Checks that remembering the last rotation result does not change an answer. One memo is fed a
 * run of inputs and its results are compared bit for bit with the plain conversion, so a stale or
 * wrongly matched entry shows up at once. Those comparisons rest on SameBits, which has a test of
 * its own, and LastResult is watched through a counter that shows when it converts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/math/rotation_memo.hpp"
#include "math_test_support.hpp"

namespace engine {
namespace {

::testing::AssertionResult Same(Quaternion actual, Quaternion expected) {
  // == would take 0 for -0 and would fail a NaN against itself, so the bits are compared.
  if (SameBits(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not bit for bit "
                                       << ::testing::PrintToString(expected);
}

TEST(SameBits, TellsSignedZerosApartAndMatchesANaNWithItself) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(SameBits(1.5f, 1.5f));
  EXPECT_FALSE(SameBits(0.0f, -0.0f));
  EXPECT_TRUE(SameBits(nan, nan));
  EXPECT_FALSE(SameBits(Vector3{0.0f, 1.0f, 2.0f}, Vector3{0.0f, 1.0f, 2.5f}));
}

// Each memo against the conversion it keeps, over a sequence of inputs that repeats some values,
// changes one part at a time and passes through -0, NaN and infinity.
TEST(RotationMemo, EveryCallGivesTheConversionsOwnResult) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = Mathf::Infinity;
  const std::vector<float> angles{0.0f, 0.0f, -0.0f, -0.0f, 30.0f, 30.0f, 30.5f, 90.0f, nan, nan, inf, -720.0f, 0.0f};

  EulerMemo euler;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const float a = angles[i];
    // The angle three places on, wrapping at the end: i = 12 takes angles[15 % 13], which is -0.
    const float b = angles[(i + 3) % angles.size()];
    SCOPED_TRACE(i);
    // The first two inputs are the same, so the second can be answered from the memo; the others
    // move the angle to other axes.
    for (const Vector3 input : {Vector3{a, 0.0f, 0.0f}, Vector3{a, 0.0f, 0.0f}, Vector3{0.0f, a, b}, Vector3{b, a, 0.0f}}) {
      EXPECT_TRUE(Same(euler.Euler(input), Quaternion::Euler(input)));
    }
  }

  LerpMemo lerp;
  const Quaternion target = Quaternion::Euler(0.0f, 5.0f, 0.0f);
  Quaternion current = Quaternion::Identity();
  // An easing run to rest and back: the factor, the target and the start each change.
  for (int frame = 0; frame < 400; ++frame) {
    const float t = frame < 300 ? 0.04f : 0.5f;
    const Quaternion to = frame < 200 ? target : Quaternion::Identity();
    const Quaternion eased = lerp.Lerp(current, to, t);
    ASSERT_TRUE(Same(eased, Quaternion::Lerp(current, to, t))) << frame;
    // Frame 351 then starts from identity with x at -0, which a memo matching by == could confuse
    // with +0.
    current = frame == 350 ? Quaternion{-0.0f, 0.0f, 0.0f, 1.0f} : eased;
  }
  EXPECT_TRUE(Same(lerp.Lerp(current, target, nan), Quaternion::Lerp(current, target, nan)));
}

TEST(RotationMemo, LastResultConvertsOnlyForNewInputs) {
  LastResult<float, float> memo;
  int conversions = 0;
  const auto twice = [&conversions](float v) {
    ++conversions;
    return v * 2.0f;
  };
  EXPECT_EQ(memo.Get(1.0f, twice), 2.0f);
  EXPECT_EQ(memo.Get(1.0f, twice), 2.0f);
  EXPECT_EQ(conversions, 1);
  EXPECT_TRUE(SameBits(memo.Get(-0.0f, twice), -0.0f));
  EXPECT_TRUE(SameBits(memo.Get(0.0f, twice), 0.0f));  // +0 is a new input
  // One conversion each for 1, -0 and +0.
  EXPECT_EQ(conversions, 3);
}

}  // namespace
}  // namespace engine
