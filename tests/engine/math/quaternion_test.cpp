/*
 * Checks quaternion conversions, products and interpolation in two ways. Hand-picked rotations are
 * compared by what they do to vectors or by |dot|, which ignores the sign of the quaternion. The
 * conversions to and from Euler angles are also compared bit for bit with the straightforward
 * versions in namespace plain, which serve as the reference. The last tests then hold EulerYaw,
 * its memo and EulerPitchRoll to the bits of EulerAngles, so a change to the arithmetic of
 * EulerAngles has to be matched in plain and in those helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/math/euler_pitch_roll.hpp"
#include "engine/math/euler_yaw.hpp"
#include "engine/math/math.hpp"
#include "engine/math/rotation_memo.hpp"
#include "engine/math/same_bits.hpp"
#include "math_test_support.hpp"

namespace engine {
namespace {

using testing::SameRotation;
using testing::VectorNear;

// Meant per component and for vectors of about unit length; longer vectors below use 1e-5, as
// their rounding error grows with them.
constexpr float kTolerance = 1e-6f;

// The rows with two turns are chosen so that the wrong order shows. For pitch and roll of 90, x
// first would leave right alone and z would then give up, not forward. For roll and yaw, y first
// would end at back instead of up; for pitch and yaw, y first would end at right instead of down.
TEST(Quaternion, EulerAppliesZThenXThenY) {
  struct Row {
    const char* name;
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
  };
  const Row rows[] = {
      {"pitch 90 turns forward down", {90, 0, 0}, Vector3::Forward(), Vector3::Down()},
      {"pitch 90 turns up forward", {90, 0, 0}, Vector3::Up(), Vector3::Forward()},
      {"yaw 90 turns forward right", {0, 90, 0}, Vector3::Forward(), Vector3::Right()},
      {"yaw 90 turns right back", {0, 90, 0}, Vector3::Right(), Vector3::Back()},
      {"roll 90 turns right up", {0, 0, 90}, Vector3::Right(), Vector3::Up()},
      {"roll 90 turns up left", {0, 0, 90}, Vector3::Up(), Vector3::Left()},
      // Orders differ on these: z first takes right to up, then x takes up to forward.
      {"roll then pitch", {90, 0, 90}, Vector3::Right(), Vector3::Forward()},
      // z takes right to up, which y leaves alone.
      {"roll then yaw", {0, 90, 90}, Vector3::Right(), Vector3::Up()},
      // x takes forward down, which y leaves alone.
      {"pitch then yaw", {90, 90, 0}, Vector3::Forward(), Vector3::Down()},
      {"negative yaw", {0, -90, 0}, Vector3::Forward(), Vector3::Left()},
      {"half turn", {0, 180, 0}, Vector3::Forward(), Vector3::Back()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(VectorNear(Quaternion::Euler(row.euler) * row.input, row.expected, kTolerance));
  }
}

// In a product the right factor acts first, so Y * X * Z turns about z, then x, then y. The
// components are compared one by one, which also fixes the sign of the quaternion, something
// SameRotation would not notice.
TEST(Quaternion, EulerIsTheProductOfAxisTurns) {
  const Quaternion q = Quaternion::Euler(30.0f, 40.0f, 50.0f);
  const Quaternion composed =
      Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
  EXPECT_NEAR(q.x, composed.x, kTolerance);
  EXPECT_NEAR(q.y, composed.y, kTolerance);
  EXPECT_NEAR(q.z, composed.z, kTolerance);
  EXPECT_NEAR(q.w, composed.w, kTolerance);
  EXPECT_TRUE(
      SameRotation(Quaternion::AngleAxis(40, Vector3::Up()), Quaternion::Euler(0, 40, 0), 1e-7f));
}

// Euler works on half angles, so 90 needs the sine and cosine of 45, and 180 those of 90.
// Converting 90 degrees to radians and calling cos would leave a tiny remainder instead of the
// exact 0 required for flip.w.
TEST(Quaternion, QuarterAndHalfTurnsAreExact) {
  const Quaternion yaw = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  EXPECT_EQ(yaw.x, 0.0f);
  EXPECT_EQ(yaw.y, 0.70710677f);
  EXPECT_EQ(yaw.z, 0.0f);
  EXPECT_EQ(yaw.w, 0.70710677f);
  const Quaternion flip = Quaternion::Euler(180.0f, 0.0f, 0.0f);
  EXPECT_EQ(flip.x, 1.0f);
  EXPECT_EQ(flip.w, 0.0f);
  EXPECT_EQ(Quaternion::Euler(0.0f, 360.0f, 0.0f).w, -1.0f);  // a full turn is -identity
  // The angles read back need not be the ones put in: a pitch of 180 can read as (0, 180, 180). So
  // the turn is rebuilt from them and judged by its effect on a vector.
  EXPECT_EQ(Quaternion::Euler(flip.EulerAngles()) * Vector3::Up(), Vector3::Down());
  // A broken angle gives a broken rotation, not undefined behaviour; reading it back gives zeros.
  const Quaternion broken = Quaternion::Euler(0.0f, Mathf::Infinity, 0.0f);
  EXPECT_TRUE(std::isnan(broken.w));
  EXPECT_EQ(broken.EulerAngles(), Vector3::Zero());
}

// Several angle triples describe one rotation, and this fixes which one is returned: each angle in
// [0, 360), with x within 90 degrees of level, so 120 reads as 60 with y and z turned by 180. At
// the lock z is reported as 0 and y takes both turns: for x = 90 it is 30 - 40 = -10, read as 350;
// for x = -90 it is 30 + 40 = 70.
TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  struct Row {
    const char* name;
    Vector3 input;
    Vector3 expected;
    float tolerance = 2e-4f;
  };
  const Row rows[] = {
      {"identity", {0, 0, 0}, {0, 0, 0}},
      {"plain", {30, 40, 50}, {30, 40, 50}},
      {"negatives wrap", {-30, -40, -50}, {330, 320, 310}},
      {"several turns", {0, 720.5f, -1080}, {0, 0.5f, 0}},
      {"yaw only", {0, 90, 0}, {0, 90, 0}},
      {"yaw half turn", {0, 180, 0}, {0, 180, 0}},
      {"x past 90 flips y and z", {120, 0, 0}, {60, 180, 180}},
      // Near the lock, float rounding of the quaternion moves y and z apart (not the rotation).
      {"x near lock", {89.9f, 30, 20}, {89.9f, 30, 20}, 0.01f},
      {"x at lock keeps y", {90, 30, 0}, {90, 30, 0}},
      {"x at lock folds z into y", {90, 30, 40}, {90, 350, 0}},
      {"x at minus lock", {-90, 30, 40}, {270, 70, 0}},
      {"small negative z", {10, 20, -0.5f}, {10, 20, 359.5f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Quaternion q = Quaternion::Euler(row.input);
    const Vector3 angles = q.EulerAngles();
    EXPECT_TRUE(VectorNear(angles, row.expected, row.tolerance));
    // Rebuilding the rotation catches a triple that is close to the expected numbers yet describes
    // a different turn, and holds the near-lock row, with its wide angle tolerance, to the same
    // strictness as the others.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 1e-7f));
  }
  EXPECT_EQ(Quaternion::Identity().EulerAngles(), Vector3::Zero());
  EXPECT_EQ(Quaternion::Euler(0, 90, 0).EulerAngles(), (Vector3{0, 90, 0}));
  EXPECT_EQ(Quaternion::Euler(90, 0, 0).EulerAngles(), (Vector3{90, 0, 0}));
}

TEST(Quaternion, EulerAnglesRoundTripAnyRotation) {
  RandomSource random(7);
  for (int i = 0; i < 2000; ++i) {
    const Vector3 input{random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f),
                        random.Range(-720.0f, 720.0f)};
    const Quaternion q = Quaternion::Euler(input);
    const Vector3 angles = q.EulerAngles();
    SCOPED_TRACE(::testing::PrintToString(input));
    // The upper bound is exclusive: 360 must come back as 0, or one heading would have two
    // readings.
    for (int axis = 0; axis < 3; ++axis) {
      ASSERT_GE(angles[axis], 0.0f);
      ASSERT_LT(angles[axis], 360.0f);
    }
    ASSERT_TRUE(SameRotation(Quaternion::Euler(angles), q, 1e-6f));
  }
  // A rotation a hair below zero must not read back as 360.
  const Vector3 tiny = Quaternion::Euler(0.0f, -1e-6f, 0.0f).EulerAngles();
  // Adding 360 to -0.000001 and narrowing to float gives exactly 360, since floats just below 360
  // are about 0.00003 apart. The wrap therefore has to be checked after the narrowing as well.
  EXPECT_LT(tiny.y, 360.0f);
}

TEST(Quaternion, AngleAxis) {
  EXPECT_TRUE(VectorNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(),
                         Vector3::Right(), kTolerance));
  // The axis length does not matter.
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, Vector3{0, 0, 5}), Quaternion::Euler(0, 0, 30),
                           1e-7f));
  // A zero axis has no direction to normalise, so it means no rotation instead of a division by 0.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Right()).x, 0.70710677f);
}

// Neither vector has to be unit length, and up just sets the roll. In the row with up (1, 1, 0)
// the part along forward is dropped, leaving (0, 1, 0), so the result is the plain yaw of 90. With
// no forward there is nothing to face, and the identity comes back.
TEST(Quaternion, LookRotation) {
  struct Row {
    const char* name;
    Vector3 forward;
    Vector3 up;
    Quaternion expected;
  };
  const Row rows[] = {
      {"forward", Vector3::Forward(), Vector3::Up(), Quaternion::Identity()},
      {"right", Vector3::Right(), Vector3::Up(), Quaternion::Euler(0, 90, 0)},
      {"back", Vector3::Back(), Vector3::Up(), Quaternion::Euler(0, 180, 0)},
      {"diagonal, not unit", {3, 0, 3}, Vector3::Up(), Quaternion::Euler(0, 45, 0)},
      {"looking down a slope", {0, -1, 1}, Vector3::Up(), Quaternion::Euler(45, 0, 0)},
      {"rolled by the up vector", Vector3::Forward(), Vector3::Left(), Quaternion::Euler(0, 0, 90)},
      {"up need not be perpendicular", Vector3::Right(), {1, 1, 0}, Quaternion::Euler(0, 90, 0)},
      {"zero forward", Vector3::Zero(), Vector3::Up(), Quaternion::Identity()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Quaternion q = Quaternion::LookRotation(row.forward, row.up);
    EXPECT_TRUE(SameRotation(q, row.expected, 1e-7f));
    // The identity returned for a zero forward still turns Forward to Forward, which cannot equal
    // a normalised zero vector, so that row skips this check.
    if (row.forward != Vector3::Zero()) {
      EXPECT_TRUE(VectorNear(q * Vector3::Forward(), row.forward.Normalized(), kTolerance));
    }
  }
  // Up parallel to forward: still faces forward.
  const Quaternion down = Quaternion::LookRotation(Vector3::Down());
  // The roll is arbitrary when up gives no hint, so the facing direction is what gets checked, not
  // a particular quaternion.
  EXPECT_TRUE(VectorNear(down * Vector3::Forward(), Vector3::Down(), kTolerance));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity());
}

TEST(Quaternion, FromToRotation) {
  EXPECT_TRUE(VectorNear(
      Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()) * Vector3::Forward(),
      Vector3::Right(), kTolerance));
  const Vector3 from{1, 2, 3};
  const Vector3 to{-2, 0.5f, 1};
  // Both sides are normalised because a rotation keeps length, while from and to differ in theirs.
  EXPECT_TRUE(VectorNear(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized(),
                         kTolerance));
  // Opposite directions: a half turn.
  const Quaternion flip = Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back());
  // Opposite vectors have a zero cross product, which leaves the turning axis open. The test
  // therefore pins the result and the angle of 180, not the axis.
  EXPECT_TRUE(VectorNear(flip * Vector3::Forward(), Vector3::Back(), kTolerance));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), flip), 180.0f, 1e-4f);
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
  // Parallel vectors of different length need no turn, so the factor of 2 must not leak into the
  // result.
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Up(), Vector3::Up() * 2.0f),
            Quaternion::Identity());
}

TEST(Quaternion, ProductInverseAndEquality) {
  const Quaternion a = Quaternion::Euler(10, 20, 30);
  const Quaternion b = Quaternion::Euler(-40, 5, 60);
  const Vector3 v{1, 2, 3};
  // The product applies b first and then a, the same as turning the vector twice.
  EXPECT_TRUE(VectorNear((a * b) * v, a * (b * v), 1e-5f));
  EXPECT_TRUE(VectorNear(Quaternion::Inverse(a) * (a * v), v, 1e-5f));
  EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::Identity());
  EXPECT_EQ(Quaternion::Identity() * v, v);
  EXPECT_NE(a, b);
  const Quaternion negated{-a.x, -a.y, -a.z, -a.w};
  EXPECT_NE(a, negated);  // equality is by dot, not by rotation
  // The negated quaternion has dot -1 with a, so == says they differ, yet both describe one
  // rotation and the angle between them must be 0.
  EXPECT_EQ(Quaternion::Angle(a, negated), 0.0f);
  EXPECT_EQ((Quaternion{0, 0, 0, 2}).Normalized(), Quaternion::Identity());
  // A quaternion of length 0 cannot be scaled to unit length, so Normalized falls back to w = 1.
  EXPECT_EQ((Quaternion{0, 0, 0, 0}).Normalized().w, 1.0f);
}

// Covers t at and beyond both ends, the sign of the second operand, and equal operands. The dot of
// c and b is positive, about 0.16, so the shorter arc needs no sign flip and the end can be
// compared with b itself.
TEST(Quaternion, SlerpAndLerp) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  const Quaternion c = Quaternion::Euler(20, -70, 10);
  // The ends come back exactly.
  EXPECT_EQ(Quaternion::Slerp(c, b, 0.0f).x, c.x);
  EXPECT_EQ(Quaternion::Slerp(c, b, 0.0f).w, c.w);
  EXPECT_EQ(Quaternion::Slerp(c, b, 1.0f).y, b.y);
  EXPECT_EQ(Quaternion::Slerp(c, b, -3.0f).x, c.x);  // clamped
  EXPECT_EQ(Quaternion::Slerp(c, b, 3.0f).y, b.y);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-7f));
  EXPECT_TRUE(
      SameRotation(Quaternion::Slerp(a, b, 1.0f / 3.0f), Quaternion::Euler(0, 30, 0), 1e-7f));
  EXPECT_TRUE(
      SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0), 1e-7f));
  // The shorter arc, whichever sign b carries.
  const Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, minusB, 0.5f), Quaternion::Euler(0, 45, 0), 1e-7f));
  // With equal operands the angle is 0, and the usual slerp weights would divide by its sine.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(b, b, 0.3f), b, 1e-7f));

  const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
  // The straight midpoint of two quaternions 90 degrees of turn apart has length cos(22.5) = 0.92,
  // so Lerp has to normalise to pass this.
  EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 45, 0), 1e-7f));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, minusB, 0.5f), Quaternion::Euler(0, 45, 0), 1e-7f));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 5.0f), b, 1e-7f));
}

// The conversions from angles skip the sine and cosine where the reduced angle is +-0; the
// result must carry the same bits as evaluating sin and cos on every angle.
namespace plain {
// Folds the angle into a quadrant plus a rest of at most 45 degrees, then swaps and negates the
// sine and cosine of the rest. This makes multiples of 90 exact: for 90 the quadrant is 1 and the
// rest 0, so the sine is cos(0) = 1.
void SinCos(double degrees, double& sine, double& cosine) {
  // Handled first because the quadrant of a NaN could not be cast to int without undefined
  // behaviour.
  if (!std::isfinite(degrees)) {
    sine = cosine = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  // std::remainder is exact and lands in [-180, 180], so huge angles lose nothing here. The
  // quadrant is then between -2 and 2.
  const double reduced = degrees >= -180.0 && degrees <= 180.0 ? degrees : std::remainder(degrees, 360.0);
  const double quadrant = std::nearbyint(reduced / 90.0);
  const double radians = (reduced - quadrant * 90.0) * (std::numbers::pi / 180.0);
  const double s = std::sin(radians);
  const double c = std::cos(radians);
  const double sines[] = {s, c, -s, -c};
  const double cosines[] = {c, -s, -c, s};
  // The mask maps negative quadrants onto the table: -1 & 3 is 3, which gives sine -c and cosine
  // s, right for a turn of -90 plus the rest.
  sine = sines[static_cast<int>(quadrant) & 3];
  cosine = cosines[static_cast<int>(quadrant) & 3];
}
// Multiplies out the y, x and z half turns in double and narrows to float once per component. The
// order of the products is part of the reference: regrouping them could change the last bit.
Quaternion Euler(float x, float y, float z) {
  double sx, cx, sy, cy, sz, cz;
  SinCos(static_cast<double>(x) * 0.5, sx, cx);
  SinCos(static_cast<double>(y) * 0.5, sy, cy);
  SinCos(static_cast<double>(z) * 0.5, sz, cz);
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}
// fmod keeps the sign of its input, so negatives get 360 added. Narrowing can still round up to
// 360, which becomes 0: -0.000001 takes that path. Adding 0.0f turns a -0 into +0, which matters
// when bits are compared.
float Wrap(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  if (result >= 360.0f) return 0.0f;
  return result + 0.0f;
}
// Normalises in double, forms the matrix terms it needs and reads the angles with atan2. -m12 is
// the sine of x, and m10 and m11 share the factor cos x, so their hypot is its size.
Vector3 EulerAngles(Quaternion rotation) {
  double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
  const double length = std::sqrt(x * x + y * y + z * z + w * w);
  // Written as a negated comparison so that a NaN length is caught together with a zero one.
  if (!(length > 1e-30)) return Vector3::Zero();
  x *= 1.0 / length, y *= 1.0 / length, z *= 1.0 / length, w *= 1.0 / length;
  const double m00 = 1.0 - 2.0 * (y * y + z * z), m02 = 2.0 * (x * z + w * y), m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z), m12 = 2.0 * (y * z - w * x), m20 = 2.0 * (x * z - w * y);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);
  constexpr double k = 180.0 / std::numbers::pi;
  const double cosX = std::hypot(m10, m11);
  if (cosX > 1e-5)
    return {Wrap(std::atan2(-m12, cosX) * k), Wrap(std::atan2(m02, m22) * k), Wrap(std::atan2(m10, m11) * k)};
  // Near the lock cos x is almost 0, so the terms used above for y and z vanish and their atan2
  // would be noise. The first column still holds the combined turn, which goes to y while z is set
  // to 0. The threshold of 1e-5 is within about 0.0006 degrees of straight up or down.
  return {Wrap(-m12 > 0.0 ? 90.0 : -90.0), Wrap(std::atan2(-m20, m00) * k), Wrap(0.0)};
}
}  // namespace plain

::testing::AssertionResult SameBits(Quaternion actual, Quaternion expected) {
  // Comparing bytes tells -0 from +0 and lets a NaN match a NaN of the same bits, neither of which
  // == would do.
  if (std::memcmp(&actual, &expected, sizeof(Quaternion)) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " differs in its bits from "
                                       << ::testing::PrintToString(expected);
}

// The list mixes angles that halve and reduce to zero, such as 0 and 720, with tiny, huge and
// non-finite ones. That exercises both the skipped and the evaluated sines, and an infinity beside
// an angle of zero shows whether NaN still spreads as in the plain version.
TEST(Quaternion, AngleConversionsMatchPlainSineAndCosineBitForBit) {
  const float inf = Mathf::Infinity;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float angles[] = {0.0f,    -0.0f,   90.0f,   -90.0f,  180.0f,   -180.0f, 270.0f,  -270.0f,
                          360.0f,  -360.0f, 450.0f,  720.0f,  -1080.0f, 1e-30f,  -1e-30f, 1e-45f,
                          -1e-45f, 0.5f,    -0.5f,   30.0f,   45.0f,    -45.0f,  89.99f,  90.01f,
                          135.0f,  179.9f,  180.1f,  359.5f,  1e7f,     -1e7f,   3e38f,   -3e38f,
                          inf,     -inf,    nan};
  for (float a : angles) {
    for (float b : angles) {
      SCOPED_TRACE(::testing::PrintToString(a) + ", " + ::testing::PrintToString(b));
      // The zero sits in z, then in x, and then as -0 in y, so a shortcut on one axis is tried
      // beside arbitrary angles on the other two.
      ASSERT_TRUE(SameBits(Quaternion::Euler(a, b, 0.0f), plain::Euler(a, b, 0.0f)));
      ASSERT_TRUE(SameBits(Quaternion::Euler(0.0f, a, b), plain::Euler(0.0f, a, b)));
      ASSERT_TRUE(SameBits(Quaternion::Euler(b, -0.0f, a), plain::Euler(b, -0.0f, a)));
    }
    SCOPED_TRACE(::testing::PrintToString(a));
    double s, c;
    // The cast comes before the halving: half of 1e-45f would round to 0 in float, but survives in
    // double.
    plain::SinCos(static_cast<double>(a) * 0.5, s, c);
    // The zero axis components are multiplied out instead of written as 0, because they take the
    // sign of the sine: at -90 degrees y and z are -0. A broken angle makes them NaN in the same
    // way.
    const Quaternion expected{static_cast<float>(1.0 * s), static_cast<float>(0.0 * s), static_cast<float>(0.0 * s),
                              static_cast<float>(c)};
    ASSERT_TRUE(SameBits(Quaternion::AngleAxis(a, Vector3::Right()), expected));
  }
}

// About a coordinate axis the length and the division are skipped. The same axis doubled takes
// the full path, whose length 2 and halved sine scale back exactly: the bits must agree, signed
// zeros included, for angles of both signs, zero, large turns and non-finite ones.
TEST(Quaternion, AngleAxisAboutACoordinateAxisMatchesTheFullPath) {
  // Negative directions and -0 components are included because a shortcut that tests for 0 and 1
  // could lose their signs.
  const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {-0.0f, 1, -0.0f}};
  const float angles[] = {0.0f,   -0.0f,  1e-30f, -3.5f,  17.25f, 90.0f,          -180.0f,
                          271.0f, 1e7f,   -1e-3f, 359.9f, 720.5f, Mathf::Infinity, std::numeric_limits<float>::quiet_NaN()};
  for (const Vector3 axis : axes) {
    for (const float degrees : angles) {
      SCOPED_TRACE(::testing::PrintToString(axis) + " " + ::testing::PrintToString(degrees));
      ASSERT_TRUE(SameBits(Quaternion::AngleAxis(degrees, axis), Quaternion::AngleAxis(degrees, axis * 2.0f)));
    }
  }
  // Off a coordinate axis the full path runs.
  EXPECT_NE(Quaternion::AngleAxis(60.0f, Vector3{1.0f, 1e-3f, 0.0f}).y, 0.0f);
}

TEST(Quaternion, EulerAnglesMatchPlainArcTangentsBitForBit) {
  const float inf = Mathf::Infinity;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Turns about one axis (zero terms of either sign), two axes, the locks, and broken values.
  const float parts[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 0.70710677f, 1e-20f, -1e-20f, 0.3f, inf, nan};
  // Equality of bytes again, so a -0 that escaped the wrap would be caught here.
  const auto same = [](Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; };
  for (float a : parts) {
    for (float b : parts) {
      for (float c : parts) {
        // Zeros of both signs are placed in different slots to hit one-axis and two-axis shapes.
        // Many of these are far from unit length, so normalising is tested too: 1e-20 squared
        // underflows the normal float range but not double, and a length of 1e-20 still counts as
        // a rotation.
        const Quaternion rotations[] = {{a, b, c, 1.0f}, {a, 0.0f, b, c}, {0.0f, a, -0.0f, b}, {a, b, 0.0f, c}, {c, a, b, -0.0f}};
        for (const Quaternion q : rotations) {
          SCOPED_TRACE(::testing::PrintToString(q));
          ASSERT_TRUE(same(q.EulerAngles(), plain::EulerAngles(q)));
        }
      }
    }
  }
  // These start from real angles instead of raw components, so they reach both locks, and the tiny
  // negative ones reach the wrap at 360.
  const float angles[] = {0.0f, 30.0f, -45.0f, 90.0f, -90.0f, 180.0f, 359.9f, 1e-6f, -1e-6f};
  for (float x : angles) {
    for (float y : angles) {
      for (float z : angles) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        SCOPED_TRACE(::testing::PrintToString(q));
        ASSERT_TRUE(same(q.EulerAngles(), plain::EulerAngles(q)));
      }
    }
  }
}

// A step of 30 out of 90 degrees is a slerp at one third. A step longer than the angle stops at
// the target, and equal rotations, whose angle is 0, must not divide by it.
TEST(Quaternion, AngleAndRotateTowards) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-4f);
  EXPECT_EQ(Quaternion::Angle(b, b), 0.0f);
  const Quaternion step = Quaternion::RotateTowards(a, b, 30.0f);
  EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0), 1e-7f));
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 200.0f).y, b.y);  // does not pass the target
  EXPECT_EQ(Quaternion::RotateTowards(b, b, 5.0f).y, b.y);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// EulerYaw against EulerAngles().y, bit for bit: a sweep of headings with pitch and roll, both
// gimbal locks, a rotation of no length, unnormalised and NaN rotations; and its memo.
TEST(Quaternion, EulerYawIsTheYOfTheEulerAngles) {
  // The quaternion (0, 2, 0, 1) has length sqrt(5) and a yaw of about 126.87 degrees, so skipping
  // the normalisation would show up.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Quaternion> rotations{Quaternion::Identity(), Quaternion{0.0f, 0.0f, 0.0f, 0.0f},
                                    Quaternion{0.0f, 2.0f, 0.0f, 1.0f}, Quaternion{nan, 0.0f, 0.0f, 1.0f},
                                    Quaternion{-0.0f, -0.0f, -0.0f, -1.0f}};
  // 7.5 is exact in binary, so the sweep does not drift and includes 360 itself. The cosine of
  // 89.999 is about 0.000017, just outside the 1e-5 lock threshold, whereas 90 and -90 fall inside
  // it.
  for (float y = -360.0f; y <= 360.0f; y += 7.5f)
    for (const float x : {0.0f, -2.5f, 15.0f, 89.999f, 90.0f, -90.0f})
      for (const float z : {0.0f, 8.5f, -30.0f}) rotations.push_back(Quaternion::Euler(x, y, z));
  EulerYawMemo memo;
  for (const Quaternion q : rotations) {
    const float expected = q.EulerAngles().y;
    EXPECT_TRUE(engine::SameBits(EulerYaw(q), expected)) << q.x << " " << q.y << " " << q.z << " " << q.w;
    // The first call meets a new rotation after a different one, so a stale answer would fail; the
    // second repeats the same rotation, so a remembered answer must carry the same bits. The memo
    // lives across the whole loop for this reason.
    EXPECT_TRUE(engine::SameBits(memo.EulerYaw(q), expected));
    EXPECT_TRUE(engine::SameBits(memo.EulerYaw(q), expected));
  }
}

// EulerPitchRoll against EulerAngles().x and .z, bit for bit, over the same kinds of rotations
// and spun wheels (a heading and pitch, then turns about x).
TEST(Quaternion, EulerPitchRollIsTheXAndZOfTheEulerAngles) {
  // A NaN in z is added to the one in x, since pitch and roll are built from different terms and
  // may be affected differently.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Quaternion> rotations{Quaternion::Identity(), Quaternion{0.0f, 0.0f, 0.0f, 0.0f},
                                    Quaternion{0.0f, 2.0f, 0.0f, 1.0f}, Quaternion{nan, 0.0f, 0.0f, 1.0f},
                                    Quaternion{0.0f, 0.0f, nan, 1.0f}, Quaternion{-0.0f, -0.0f, -0.0f, -1.0f}};
  for (float y = -360.0f; y <= 360.0f; y += 7.5f)
    for (const float x : {0.0f, -2.5f, 15.0f, 89.999f, 90.0f, -90.0f, 180.0f})
      for (const float z : {0.0f, 8.5f, -30.0f, 180.0f}) rotations.push_back(Quaternion::Euler(x, y, z));
  Quaternion wheel = Quaternion::Euler(0.0f, 180.0f, 0.0f);
  // Each step keeps the x and z read back from the last wheel, replaces its yaw with one between 0
  // and -4.8 degrees, and spins it 13.7 degrees further about its own x, since the spin is the
  // right factor. Feeding results back in reaches rotations with accumulated rounding that a
  // regular sweep would miss.
  for (int step = 0; step < 200; ++step) {
    wheel = Quaternion::Euler(wheel.EulerAngles().x, -0.3f * static_cast<float>(step % 17), wheel.EulerAngles().z) *
            Quaternion::Euler(13.7f, 0.0f, 0.0f);
    rotations.push_back(wheel);
  }
  for (const Quaternion q : rotations) {
    const Vector3 expected = q.EulerAngles();
    const PitchRoll got = EulerPitchRoll(q);
    // The engine:: prefix is needed: the SameBits for quaternions in the unnamed namespace would
    // otherwise hide the one that takes floats.
    EXPECT_TRUE(engine::SameBits(got.x, expected.x)) << q.x << " " << q.y << " " << q.z << " " << q.w;
    EXPECT_TRUE(engine::SameBits(got.z, expected.z)) << q.x << " " << q.y << " " << q.z << " " << q.w;
  }
}

}  // namespace
}  // namespace engine
