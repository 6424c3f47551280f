/*
 * Checks the random generator from the outside: the same seed must replay the same values, and
 * draws must keep to their bounds. Seeds are fixed, so a statistical limit that holds once holds
 * on every run. A generator's state moves on as values are drawn, so the seed and the order of
 * calls together decide a result.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/math.hpp"
#include "math_test_support.hpp"

namespace engine {
namespace {

// Takes the generator by reference, so the caller's own one moves on and a second call continues
// the sequence.
std::vector<float> Draw(RandomSource& random, int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Value());
  return values;
}

TEST(RandomSource, SameSeedValueSameSequence) {
  RandomSource a(12345);
  RandomSource b(12345);
  RandomSource other(12346);
  const std::vector<float> first = Draw(a, 100);
  EXPECT_EQ(first, Draw(b, 100));
  EXPECT_NE(first, Draw(other, 100));
  a.Reset(12345);
  EXPECT_EQ(first, Draw(a, 100));
  // Mixed calls replay too.
  a.Reset(99);
  b.Reset(99);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
    ASSERT_EQ(a.Range(-2.0f, 2.0f), b.Range(-2.0f, 2.0f));
  }
}

TEST(RandomSource, RecordedSequenceIsStable) {
  // Recorded outputs: they change only if the generator is changed on purpose, and they must be
  // the same on every platform.
  RandomSource random(0);
  const std::array<std::uint32_t, 4> expected = {0xDEC9045Du, 0x9A089D75u, 0xAB77D362u,
                                                 0xC3E16405u};
  for (std::uint32_t value : expected) EXPECT_EQ(random.NextUInt(), value);
  RandomSource defaulted;
  EXPECT_EQ(defaulted.NextUInt(), expected[0]);
}

TEST(RandomSource, IntegerRangeExcludesMaxAndCoversTheRest) {
  RandomSource random(1);
  std::array<int, 5> counts{};
  for (int i = 0; i < 5000; ++i) {
    const int value = random.Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    // Shifts -2..2 to the slots 0..4; the asserts above end the test before a value out of range
    // could index outside the array.
    ++counts[static_cast<std::size_t>(value + 2)];
  }
  for (int count : counts) EXPECT_GT(count, 850);  // about 1000 each
  // With no integer to choose from, the first argument comes back, also when the ends are
  // reversed.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 3), 5);
  EXPECT_EQ(random.Range(7, 8), 7);
  // The widest range does not overflow.
  for (int i = 0; i < 100; ++i) {
    // max - min is 2^32 - 1, more than an int holds.
    const int value =
        random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ASSERT_LT(value, std::numeric_limits<int>::max());
  }
}

TEST(RandomSource, FloatRangeIncludesBothEnds) {
  RandomSource random(2);
  float low = 10.0f;
  float high = -10.0f;
  for (int i = 0; i < 100000; ++i) {
    const float value = random.Range(-1.5f, 2.5f);
    ASSERT_GE(value, -1.5f);
    ASSERT_LE(value, 2.5f);
    low = Mathf::Min(low, value);
    high = Mathf::Max(high, value);
  }
  // 1e-3 is 1/4000 of the width 4, so about 25 of the 100000 draws should land this close to each
  // end.
  EXPECT_LT(low, -1.5f + 1e-3f);
  EXPECT_GT(high, 2.5f - 1e-3f);
  // Ends in either order.
  for (int i = 0; i < 100; ++i) {
    const float value = random.Range(3.0f, 1.0f);
    ASSERT_GE(value, 1.0f);
    ASSERT_LE(value, 3.0f);
  }
  EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
  float valueLow = 1.0f;
  float valueHigh = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    valueLow = Mathf::Min(valueLow, value);
    valueHigh = Mathf::Max(valueHigh, value);
  }
  EXPECT_LT(valueLow, 1e-3f);
  EXPECT_GT(valueHigh, 1.0f - 1e-3f);
}

TEST(RandomSource, PointsInAndOnTheUnitSphere) {
  RandomSource random(3);
  Vector3 sum;
  for (int i = 0; i < 2000; ++i) {
    const Vector3 inside = random.InsideUnitSphere();
    ASSERT_LE(inside.SqrMagnitude(), 1.0f);
    // For points spread evenly in the ball, each component of the mean strays by about sqrt(1/5) /
    // sqrt(2000) = 0.01, well within the 0.05 allowed below.
    sum += inside;
    const Vector2 disc = random.InsideUnitCircle();
    ASSERT_LE(disc.SqrMagnitude(), 1.0f);
    const Vector3 on = random.OnUnitSphere();
    ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-6f);
  }
  // No direction is favoured.
  EXPECT_LT((sum / 2000.0f).Magnitude(), 0.05f);
}

}  // namespace
}  // namespace engine
