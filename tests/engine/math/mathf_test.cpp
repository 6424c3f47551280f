/*
 * Checks the scalar helpers at their edges: ties, signed zero, NaN, saturation, empty ranges and
 * wraparound. Layout, defaults and overload choice are static_asserts, so breaking one stops the
 * build; the rest runs as tables or single expectations. Exact equality is used where one
 * particular float is required, and a tolerance where rounding may move the result. The tests
 * share no state, but SmoothDamp carries a velocity from call to call, so its tests reset that
 * before a new run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/math/math.hpp"

namespace engine {
namespace {

TEST(MathAssumptions, ValueTypesAreSmallAndTriviallyCopyable) {
  static_assert(std::is_trivially_copyable_v<Vector2>);
  static_assert(std::is_trivially_copyable_v<Vector3>);
  static_assert(std::is_trivially_copyable_v<Quaternion>);
  static_assert(std::is_trivially_copyable_v<Color>);
  static_assert(std::is_trivially_copyable_v<Bounds>);
  static_assert(std::is_trivially_copyable_v<Rect>);
  // A size equal to the sum of the floats means there is no padding, so comparing or copying the
  // raw bytes covers the values and nothing else.
  static_assert(sizeof(Vector2) == 2 * sizeof(float));
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  static_assert(sizeof(Quaternion) == 4 * sizeof(float));
  static_assert(sizeof(Color) == 4 * sizeof(float));
  static_assert(sizeof(Bounds) == 2 * sizeof(Vector3));
  static_assert(sizeof(Rect) == 4 * sizeof(float));
  // Defaults: zero vectors, the identity rotation, opaque black.
  static_assert(Vector3{} == Vector3::Zero());
  static_assert(Quaternion{}.w == 1.0f && Quaternion{}.x == 0.0f);
  static_assert(Color{} == Color::Black());
  // Aggregates, so designated initialisers work.
  static_assert(Vector3{.y = 2.0f}.y == 2.0f);
  // This is the smallest denormal, not std::numeric_limits<float>::epsilon(), which is about
  // 1.19e-7. The next line would fail if it were treated as zero.
  static_assert(Mathf::Epsilon == std::numeric_limits<float>::denorm_min());
  static_assert(Mathf::Epsilon > 0.0f);
  static_assert(Mathf::Deg2Rad == Mathf::PI * 2.0f / 360.0f);
  // Arguments that mix int and float pick the float overload; ints alone stay int.
  static_assert(std::is_same_v<decltype(Mathf::Max(0, 1.5f)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Min(1, 2)), int>);
  static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Max(1, 2, 3.0f)), float>);
  static_assert(std::numeric_limits<float>::is_iec559);
  SUCCEED();
}

// Halves go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. The value
// just below one half guards against floor(x + 0.5): in float that sum rounds to 1, giving 1
// instead of 0.
TEST(Mathf, RoundsHalvesToEven) {
  struct Row {
    float value;
    int expected;
  };
  const Row rows[] = {
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {3.5f, 4},
      {-0.5f, 0},
      {-1.5f, -2},
      {-2.5f, -2},
      {0.49999997f, 0},  // the largest float below one half
      {2.5000002f, 3},
      {-7.2f, -7},
      {1e10f, std::numeric_limits<int>::max()},  // saturates
      {-1e10f, std::numeric_limits<int>::min()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(Mathf::RoundToInt(row.value), row.expected);
    // The saturated rows are left out here: Round returns a float, which can hold 1e10, so it need
    // not match the clamped int.
    if (std::fabs(row.value) < 1e9f) {
      EXPECT_EQ(Mathf::Round(row.value), static_cast<float>(row.expected));
    }
  }
  // NaN has no nearest integer and converting it directly to int is undefined, so a defined 0 is
  // required.
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Negative inputs tell these apart from a plain cast, which drops the fraction: -0.5 floors to -1,
// while its ceiling is 0. Infinity saturates as in RoundToInt.
TEST(Mathf, FloorAndCeilToInt) {
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), std::numeric_limits<int>::max());
}

TEST(Mathf, SignOfZeroIsPlusOne) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // -0.0f compares equal to 0.0f, so a test such as value >= 0 gives +1 here, while one on the
  // sign bit would give -1.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

// Lerp and SmoothStep limit t to 0..1 and InverseLerp limits its result the same way, so
// out-of-range input lands on an end. LerpUnclamped extrapolates: t = 2 on 0..10 gives 20.
TEST(Mathf, LerpClampsTAndUnclampedDoesNot) {
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, -0.5f), -5.0f);
  EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 2.5f), 0.25f);
  // The width is 0, so dividing by it must be avoided; the answer is 0 even though 7 lies above
  // the range.
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);  // empty range
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

TEST(Mathf, ClampMinMaxAndLists) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
  EXPECT_EQ(Mathf::Max(0, -2.5f), 0.0f);
  EXPECT_EQ(Mathf::Min(3, 1.5f, 2), 1.5f);
  EXPECT_EQ(Mathf::Max(4, 9, 2, 7), 9);
  EXPECT_EQ(Mathf::Max({1.0f, 7.5f, -3.0f}), 7.5f);
  EXPECT_EQ(Mathf::Min({4, -2, 9}), -2);
  EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);  // an empty list gives 0
  EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
  // The positive counterpart of the smallest int does not fit in an int, so the result saturates
  // instead of overflowing.
  EXPECT_EQ(Mathf::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
}

// Repeat wraps into [0, length), negatives included: -10 + 360 = 350. PingPong folds a period of
// twice the length: with length 2, 5 wraps to 1 and 3 comes back as 4 - 3 = 1. LerpAngle does not
// wrap its result, so 350 + 0.5 x 20 stays 360, while MoveTowardsAngle on arrival gives the target
// as passed, 10 and not 370.
TEST(Mathf, RepeatPingPongAndAngles) {
  struct Row {
    const char* name;
    float actual;
    float expected;
  };
  const Row rows[] = {
      {"Repeat 370", Mathf::Repeat(370.0f, 360.0f), 10.0f},
      {"Repeat -10", Mathf::Repeat(-10.0f, 360.0f), 350.0f},
      {"Repeat at length", Mathf::Repeat(3.0f, 3.0f), 0.0f},
      {"Repeat fraction", Mathf::Repeat(7.5f, 2.0f), 1.5f},
      {"PingPong up", Mathf::PingPong(1.5f, 2.0f), 1.5f},
      {"PingPong down", Mathf::PingPong(3.0f, 2.0f), 1.0f},
      {"PingPong second lap", Mathf::PingPong(5.0f, 2.0f), 1.0f},
      {"PingPong negative", Mathf::PingPong(-1.0f, 2.0f), 1.0f},
      {"DeltaAngle across 0", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle other way", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle half turn", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
      {"DeltaAngle minus half turn", Mathf::DeltaAngle(0.0f, -180.0f), 180.0f},  // (-180, 180]
      {"DeltaAngle many turns", Mathf::DeltaAngle(1080.0f, 90.0f), 90.0f},
      {"LerpAngle across 0", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
      {"LerpAngle clamps", Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f},
      {"MoveTowards step", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
      {"MoveTowards arrives", Mathf::MoveTowards(0.0f, 10.0f, 20.0f), 10.0f},
      {"MoveTowards backwards", Mathf::MoveTowards(5.0f, 0.0f, 2.0f), 3.0f},
      {"MoveTowards negative delta", Mathf::MoveTowards(5.0f, 10.0f, -1.0f), 4.0f},
      {"MoveTowardsAngle across 0", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
      {"MoveTowardsAngle arrives", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
  };
  // The calls already ran while the table was built, so the trace name is what ties a failure to
  // its case. EXPECT_FLOAT_EQ allows 4 units in the last place.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FLOAT_EQ(row.actual, row.expected);
  }
}

// The margin scales with the operands: a gap of 0.0005 passes at 1000, though 0.00001 fails at 1.
// Around zero a relative margin shrinks to nothing, so a few multiples of Epsilon are accepted
// there, but 1e-30 is not.
TEST(Mathf, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0005f));  // relative
  EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 7.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
  float velocity = 0.0f;
  float value = 0.0f;
  float previous = value;
  // 500 frames of 0.02 make 10 time units, many times the smoothTime of 0.3. The velocity goes in
  // by reference and must persist between calls. ASSERT stops at the first frame that overshoots
  // or moves backwards.
  for (int frame = 0; frame < 500; ++frame) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-4f);
  // After about smoothTime the spring has covered most of the way.
  velocity = 0.0f;
  value = 0.0f;
  // 15 x 0.02 = 0.3, exactly one smoothTime. The two bounds are loose on purpose: well on the way,
  // but not yet arrived.
  for (int frame = 0; frame < 15; ++frame) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
  }
  EXPECT_GT(value, 5.0f);
  EXPECT_LT(value, 9.5f);
}

TEST(Mathf, SmoothDampCapsSpeedAndSurvivesAZeroStep) {
  float velocity = 0.0f;
  const float value = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 1.0f, 2.0f, 0.1f);
  EXPECT_GT(value, 0.0f);
  EXPECT_LE(value, 0.2f + 1e-6f);  // at most maxSpeed x deltaTime
  EXPECT_LE(velocity, 2.0f + 1e-5f);

  // A paused frame at the target used to give 0 / 0.
  velocity = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
  // The velocity is checked too, because a NaN stored there would be fed into the next frame.
  EXPECT_EQ(velocity, 0.0f);
}

// Zero needs its own row because the usual test v & (v - 1) == 0 accepts it. Zero and negatives
// have 1 as their closest power. For the largest int the nearer power would be 2^31, which does
// not fit, so 2^30 is expected.
TEST(Mathf, PowersOfTwo) {
  struct Row {
    int value;
    bool isPower;
    int closest;
  };
  const Row rows[] = {
      {1, true, 1},       {2, true, 2},
      {3, false, 4},  // a tie goes up
      {5, false, 4},      {6, false, 8},
      {7, false, 8},      {1000, false, 1024},
      {1024, true, 1024}, {0, false, 1},
      {-8, false, 1},     {std::numeric_limits<int>::max(), false, 1 << 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(Mathf::IsPowerOfTwo(row.value), row.isPower);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(row.value), row.closest);
  }
}

// These compare exactly, so a result one float step away, such as a logarithm quotient just under
// 3, fails. The sine gets a tolerance because 30 x Deg2Rad is itself rounded before the call.
TEST(Mathf, ElementaryFunctionsRoundOnce) {
  EXPECT_EQ(Mathf::Sqrt(2.0f), 1.41421354f);
  EXPECT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
  EXPECT_EQ(Mathf::Log10(1000.0f), 3.0f);
  EXPECT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
  EXPECT_EQ(Mathf::Atan2(1.0f, 1.0f) * Mathf::Rad2Deg, 45.0f);
  EXPECT_NEAR(Mathf::Sin(30.0f * Mathf::Deg2Rad), 0.5f, 1e-7f);
  EXPECT_EQ(Mathf::Rad2Deg, 57.2957802f);
}

}  // namespace
}  // namespace engine
