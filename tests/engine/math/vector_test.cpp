/*
 * Pins the results of the vector types on small inputs that can be worked out by hand. Many
 * expected values are compared exactly, so reordering the float operations behind them can fail a
 * test even when the algebra is the same. Zero and very short vectors are covered too, since
 * dividing by their length would give NaN, infinity or a meaningless direction. The SmoothDamp
 * test carries state from call to call, through the position and velocity it passes back in.
 */
#include <gtest/gtest.h>

#include "engine/math/math.hpp"
#include "math_test_support.hpp"

namespace engine {
namespace {

using testing::VectorNear;

// Swapping the operands of a cross product negates it, so the order of the arguments is part of
// what is checked.
TEST(Vector3, AxesAreLeftHanded) {
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
  EXPECT_EQ(-Vector3::Forward(), Vector3::Back());
  EXPECT_EQ(-Vector3::Right(), Vector3::Left());
  EXPECT_EQ(-Vector3::Up(), Vector3::Down());
}

TEST(Vector3, ArithmeticAndComponentAccess) {
  Vector3 v{1.0f, 2.0f, 3.0f};
  EXPECT_EQ(v + Vector3::One(), (Vector3{2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(v - Vector3::One(), (Vector3{0.0f, 1.0f, 2.0f}));
  EXPECT_EQ(v * 2.0f, (Vector3{2.0f, 4.0f, 6.0f}));
  EXPECT_EQ(2.0f * v, v * 2.0f);
  EXPECT_EQ(v / 2.0f, (Vector3{0.5f, 1.0f, 1.5f}));
  // Worked through: (2, 3, 4), then (4, 6, 8), then (4, 5, 8), then (2, 2.5, 4).
  v += Vector3::One();
  v *= 2.0f;
  v -= Vector3::Up();
  v /= 2.0f;
  EXPECT_EQ(v, (Vector3{2.0f, 2.5f, 4.0f}));
  v[1] = 7.0f;
  EXPECT_EQ(v[0], 2.0f);
  EXPECT_EQ(v[1], 7.0f);
  EXPECT_EQ(v[2], 4.0f);
  // Floats just above 4 are about 4.8e-7 apart, so 4.0000005 is the next one after 4.
  EXPECT_NE(v, (Vector3{2.0f, 7.0f, 4.0000005f}));  // equality is exact
  EXPECT_EQ(Vector3::Scale(v, Vector3{2.0f, 0.0f, -1.0f}), (Vector3{4.0f, 0.0f, -4.0f}));
  // Unlike the static Scale above, which returns the product and leaves v alone, this one changes
  // v.
  v.Scale(Vector3{0.5f, 1.0f, 1.0f});
  EXPECT_EQ(v, (Vector3{1.0f, 7.0f, 4.0f}));
}

TEST(Vector3, MagnitudeAndNormalisation) {
  const Vector3 v{3.0f, 4.0f, 0.0f};
  EXPECT_EQ(v.Magnitude(), 5.0f);
  EXPECT_EQ(v.SqrMagnitude(), 25.0f);
  EXPECT_EQ(v.Normalized(), (Vector3{0.6f, 0.8f, 0.0f}));
  EXPECT_EQ((Vector3{1e-6f, 0.0f, 0.0f}).Normalized(), Vector3::Zero());  // too short
  EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
  Vector3 w{0.0f, 0.0f, 2.0f};
  w.Normalize();
  EXPECT_EQ(w, Vector3::Forward());
  EXPECT_EQ(Vector3::Distance(Vector3::Zero(), v), 5.0f);
  EXPECT_EQ(Vector3::Dot(v, Vector3{1.0f, 1.0f, 1.0f}), 7.0f);
}

TEST(Vector3, AnglesInDegrees) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180.0f);
  // Length plays no part in the angle, and in the next check a zero vector gives 0 rather than
  // NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Forward() * 3.0f), 0.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
  EXPECT_NEAR(Vector3::Angle(Vector3{1.0f, 1.0f, 0.0f}, Vector3::Right()), 45.0f, 1e-5f);
  // Turning right about up is positive in the left-handed frame.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()),
                  -90.0f);
  // Opposite vectors have a zero cross product and so no side to take a sign from; the result must
  // be +180.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Back(), Vector3::Up()), 180.0f);
}

TEST(Vector3, InterpolationAndStepping) {
  const Vector3 a{0.0f, 0.0f, 0.0f};
  const Vector3 b{10.0f, -10.0f, 4.0f};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{5.0f, -5.0f, 2.0f}));
  EXPECT_EQ(Vector3::Lerp(a, b, 3.0f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), (Vector3{20.0f, -20.0f, 8.0f}));

  const Vector3 target{0.0f, 0.0f, 10.0f};
  EXPECT_EQ(Vector3::MoveTowards(a, target, 3.0f), (Vector3{0.0f, 0.0f, 3.0f}));
  EXPECT_EQ(Vector3::MoveTowards(a, target, 10.0f), target);  // lands exactly
  // Already there: with no distance to divide by, the target itself must come back.
  EXPECT_EQ(Vector3::MoveTowards(target, target, 0.0f), target);
  // The distance is 5, so a step of 1 covers a fifth of (3, 4, 0).
  const Vector3 diagonal = Vector3::MoveTowards(a, Vector3{3.0f, 4.0f, 0.0f}, 1.0f);
  EXPECT_TRUE(VectorNear(diagonal, Vector3{0.6f, 0.8f, 0.0f}, 1e-6f));
}

TEST(Vector3, ProjectionsReflectionAndClamping) {
  const Vector3 v{3.0f, 4.0f, 5.0f};
  // The direction's length of 2 must cancel out: the dot product 8 over the squared length 4 is 2,
  // and 2 times (0, 2, 0) is (0, 4, 0).
  EXPECT_EQ(Vector3::Project(v, Vector3::Up() * 2.0f), (Vector3{0.0f, 4.0f, 0.0f}));
  EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), (Vector3{3.0f, 0.0f, 5.0f}));
  // Nothing projects onto a zero normal, so nothing is taken away from v.
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
  // The dot product with the normal is -1, and taking away twice that along the normal lifts y
  // from -1 to 1.
  EXPECT_EQ(Vector3::Reflect(Vector3{1.0f, -1.0f, 0.0f}, Vector3::Up()),
            (Vector3{1.0f, 1.0f, 0.0f}));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0.0f, 0.0f, 10.0f}, 2.0f), (Vector3{0.0f, 0.0f, 2.0f}));
  // v is about 7.07 long, under the limit, so it must come back unchanged.
  EXPECT_EQ(Vector3::ClampMagnitude(v, 100.0f), v);
  EXPECT_EQ(Vector3::Min(v, Vector3{4.0f, 0.0f, 5.0f}), (Vector3{3.0f, 0.0f, 5.0f}));
  EXPECT_EQ(Vector3::Max(v, Vector3{4.0f, 0.0f, 5.0f}), (Vector3{4.0f, 4.0f, 5.0f}));
}

TEST(Vector3, SmoothDampFollowsTheLineWithoutOvershoot) {
  const Vector3 target{10.0f, 0.0f, -20.0f};
  Vector3 velocity;
  Vector3 position;
  float previousDistance = Vector3::Distance(position, target);
  for (int frame = 0; frame < 400; ++frame) {
    // 400 frames of 0.02 make 8 seconds, 40 times the smoothing time of 0.2, which leaves ample
    // time to settle.
    position = Vector3::SmoothDamp(position, target, velocity, 0.2f, Mathf::Infinity, 0.02f);
    const float distance = Vector3::Distance(position, target);
    // A swing past the target and away from it would show as a growing distance.
    ASSERT_LE(distance, previousDistance);
    previousDistance = distance;
  }
  EXPECT_TRUE(VectorNear(position, target, 1e-4f));
  // Along the line: z stays -2 x.
  velocity = Vector3::Zero();
  // The target is about 22.4 away, far more than a top speed of 1 allows, so the limit comes into
  // play; it must shorten the step without bending it.
  const Vector3 step = Vector3::SmoothDamp(Vector3::Zero(), target, velocity, 0.2f, 1.0f, 0.1f);
  EXPECT_NEAR(step.z, -2.0f * step.x, 1e-6f);
  EXPECT_LE(step.Magnitude(), 0.1f + 1e-6f);  // maxSpeed x deltaTime
}

TEST(Vector2, ArithmeticAndHelpers) {
  const Vector2 v{3.0f, 4.0f};
  EXPECT_EQ(v.Magnitude(), 5.0f);
  EXPECT_EQ(v.SqrMagnitude(), 25.0f);
  EXPECT_EQ(v.Normalized(), (Vector2{0.6f, 0.8f}));
  EXPECT_EQ((Vector2{1e-6f, 0.0f}).Normalized(), Vector2::Zero());
  EXPECT_EQ(v + Vector2::One(), (Vector2{4.0f, 5.0f}));
  EXPECT_EQ(v - Vector2::One(), (Vector2{2.0f, 3.0f}));
  EXPECT_EQ(-v, (Vector2{-3.0f, -4.0f}));
  EXPECT_EQ(v * 2.0f, (Vector2{6.0f, 8.0f}));
  EXPECT_EQ(2.0f * v, v * 2.0f);
  EXPECT_EQ(v / 2.0f, (Vector2{1.5f, 2.0f}));
  EXPECT_NE(v, (Vector2{3.0f, 4.0000005f}));
  EXPECT_EQ(Vector2::Dot(v, Vector2{1.0f, -1.0f}), -1.0f);
  EXPECT_EQ(Vector2::Distance(Vector2::Zero(), v), 5.0f);
  // A factor of 2 is clamped to 1 here, while the next check lets it run on to twice v.
  EXPECT_EQ(Vector2::Lerp(Vector2::Zero(), v, 2.0f), v);
  EXPECT_EQ(Vector2::LerpUnclamped(Vector2::Zero(), v, 2.0f), v * 2.0f);
}

}  // namespace
}  // namespace engine
