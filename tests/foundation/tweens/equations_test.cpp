/*
 * Checks the easing equations against a table of fixed numbers and against a second set of
 * formulas written here in double precision. In every formula t is the elapsed time, b the start,
 * c the change (not the target) and d the duration. ReferenceFor turns a kind number into a
 * formula, building OutIn from the Out and In of the same family, and a loop over the kinds
 * compares both sides at the same arguments. The remaining tests cover vectors, kind numbers
 * outside the table, overshoot and times past the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "src/foundation/tweens/equations.hpp"

namespace {

using game::Ease;
using game::Equations;

struct Reference {
  float t;
  Ease ease;
  float value;
};

TEST(Equations, PublishedReferenceValues) {
  // b = 0, c = 1, d = 1.
  const Reference rows[] = {
      {0.25f, Ease::EaseInOutQuad, 0.125f},     {0.25f, Ease::EaseOutInCubic, 0.4375f},
      {0.75f, Ease::EaseOutInCubic, 0.5625f},   {0.5f, Ease::EaseInSine, 0.2928932f},
      {0.5f, Ease::EaseInExpo, 0.03025f},       {0.5f, Ease::EaseOutExpo, 0.9697188f},
      {0.25f, Ease::EaseInOutExpo, 0.015125f},  {0.25f, Ease::EaseInOutCirc, 0.0669873f},
      {0.5f, Ease::EaseInElastic, -0.015625f},  {0.5f, Ease::EaseOutElastic, 1.015625f},
      {0.25f, Ease::EaseInOutElastic, 0.0119694f}, {0.5f, Ease::EaseInBack, -0.0876975f},
      {0.5f, Ease::EaseOutBack, 1.087698f},     {0.25f, Ease::EaseInOutBack, -0.0996818f},
      {0.5f, Ease::EaseOutBounce, 0.765625f},   {0.8f, Ease::EaseOutBounce, 0.94f},
      {0.5f, Ease::EaseInBounce, 0.234375f},
  };
  for (const Reference& row : rows) {
    SCOPED_TRACE("ease " + std::to_string(static_cast<int>(row.ease)) + " at " + std::to_string(row.t));
    // The rows carry about seven digits, so the tolerance allows for their rounding and for float
    // arithmetic. EaseInExpo at 0.5, for example, is 2^-5 - 0.001 = 0.03025.
    EXPECT_NEAR(Equations::ChangeFloat(row.t, 0.0f, 1.0f, 1.0f, row.ease), row.value, 2e-6f);
  }
}

// The equations as written in the design, in double precision: In, Out and InOut per family;
// OutIn follows the shared rule.
using Formula = std::function<double(double t, double b, double c, double d)>;
// OutIn has no member because ReferenceFor derives it from out and in.
struct Family {
  Formula in, out, inOut;
};

double Pow2(double x) { return std::pow(2.0, x); }

Family Polynomial(int n) {
  const double sign = n % 2 == 0 ? -1.0 : 1.0;  // even powers ease out through -c (w^n - 1)
  return {
      [n](double t, double b, double c, double d) { return c * std::pow(t / d, n) + b; },
      [n, sign](double t, double b, double c, double d) {
        // w runs from -1 to 0, and the sign makes the curve start at b for odd and even powers:
        // (-1)^3 + 1 = 0 and (-1)^2 - 1 = 0.
        const double w = t / d - 1.0;
        return sign * c * (std::pow(w, n) + sign) + b;
      },
      [n, sign](double t, double b, double c, double d) {
        const double v = t / (d / 2.0);
        if (v < 1.0) return c / 2.0 * std::pow(v, n) + b;
        // The quadratic has its own form for the second half, equal in value to the general one
        // below: at v = 1.5 both give 0.875 c.
        if (n == 2) {
          const double w = v - 1.0;
          return -c / 2.0 * (w * (w - 2.0) - 1.0) + b;
        }
        const double w = v - 2.0;
        return sign * c / 2.0 * (std::pow(w, n) + 2.0 * sign) + b;
      }};
}

const double kPi = 3.14159265358979323846;

Family Sine() {
  return {[](double t, double b, double c, double d) { return -c * std::cos(t / d * kPi / 2.0) + c + b; },
          [](double t, double b, double c, double d) { return c * std::sin(t / d * kPi / 2.0) + b; },
          [](double t, double b, double c, double d) { return -c / 2.0 * (std::cos(kPi * t / d) - 1.0) + b; }};
}

Family Expo() {
  return {[](double t, double b, double c, double d) {
            // 2^-10 is about 0.000977, so without the test for 0 the curve would start slightly
            // below b. Nothing corrects the other end, where the result is b + 0.999 c.
            return t == 0.0 ? b : c * Pow2(10.0 * (t / d - 1.0)) + b - 0.001 * c;
          },
          [](double t, double b, double c, double d) {
            return t == d ? b + c : 1.001 * c * (1.0 - Pow2(-10.0 * t / d)) + b;
          },
          [](double t, double b, double c, double d) {
            if (t == 0.0) return b;
            if (t == d) return b + c;
            const double v = t / (d / 2.0);
            if (v < 1.0) return c / 2.0 * Pow2(10.0 * (v - 1.0)) + b - 0.0005 * c;
            // The halves do not quite meet: just below v = 1 the first nears 0.4995 c, while this
            // one gives 0.50025 c at v = 1. The exact middle belongs to this branch.
            return 1.0005 * c / 2.0 * (2.0 - Pow2(-10.0 * (v - 1.0))) + b;
          }};
}

Family Circ() {
  return {[](double t, double b, double c, double d) { return -c * (std::sqrt(1.0 - (t / d) * (t / d)) - 1.0) + b; },
          [](double t, double b, double c, double d) {
            const double w = t / d - 1.0;
            return c * std::sqrt(1.0 - w * w) + b;
          },
          [](double t, double b, double c, double d) {
            const double v = t / (d / 2.0);
            if (v < 1.0) return -c / 2.0 * (std::sqrt(1.0 - v * v) - 1.0) + b;
            const double w = v - 2.0;
            return c / 2.0 * (std::sqrt(1.0 - w * w) + 1.0) + b;
          }};
}

Family Elastic() {
  return {[](double t, double b, double c, double d) {
            const double u = t / d;
            if (t == 0.0) return b;
            if (u == 1.0) return b + c;
            // p is the period of the sine and s a quarter of it, so at w = 0 the sine is -1 and
            // the curve arrives at b + c. At u = 0.5 the result is -2^-5 * 0.5 = -0.015625 of c.
            const double p = 0.3 * d, s = p / 4.0, w = u - 1.0;
            return -(c * Pow2(10.0 * w) * std::sin((w * d - s) * 2.0 * kPi / p)) + b;
          },
          [](double t, double b, double c, double d) {
            const double u = t / d;
            if (t == 0.0) return b;
            if (u == 1.0) return b + c;
            const double p = 0.3 * d, s = p / 4.0;
            return c * Pow2(-10.0 * u) * std::sin((u * d - s) * 2.0 * kPi / p) + c + b;
          },
          [](double t, double b, double c, double d) {
            const double v = t / (d / 2.0);
            if (t == 0.0) return b;
            if (v == 2.0) return b + c;
            // InOut uses a longer period than In and Out. At v = 1 the wave is -1 and both halves
            // give c / 2, so they join without a jump.
            const double p = 0.45 * d, s = p / 4.0, w = v - 1.0;
            const double wave = std::sin((w * d - s) * 2.0 * kPi / p);
            if (v < 1.0) return -0.5 * c * Pow2(10.0 * w) * wave + b;
            return 0.5 * c * Pow2(-10.0 * w) * wave + c + b;
          }};
}

Family Back() {
  // s sets how far the curve swings beyond its range, and InOut takes a larger value. Easing in
  // stays below b while u < s / (s + 1), about 0.63; at u = 0.5 it is 0.25 * (1.35079 - 1.70158) =
  // -0.0877 of c.
  const double s = 1.70158, s2 = s * 1.525;
  return {[s](double t, double b, double c, double d) {
            const double u = t / d;
            return c * u * u * ((s + 1.0) * u - s) + b;
          },
          [s](double t, double b, double c, double d) {
            const double w = t / d - 1.0;
            return c * (w * w * ((s + 1.0) * w + s) + 1.0) + b;
          },
          [s2](double t, double b, double c, double d) {
            const double v = t / (d / 2.0);
            if (v < 1.0) return c / 2.0 * v * v * ((s2 + 1.0) * v - s2) + b;
            const double w = v - 2.0;
            return c / 2.0 * (w * w * ((s2 + 1.0) * w + s2) + 2.0) + b;
          }};
}

// Four parabolas of equal steepness, each shifted to its own centre and raised so that neighbours
// meet at c. For u = 0.5 the second applies: 7.5625 * (0.5 - 0.54545)^2 + 0.75 = 0.765625.
double OutBounce(double t, double b, double c, double d) {
  double u = t / d;
  if (u < 1.0 / 2.75) return c * 7.5625 * u * u + b;
  if (u < 2.0 / 2.75) {
    u -= 1.5 / 2.75;
    return c * (7.5625 * u * u + 0.75) + b;
  }
  if (u < 2.5 / 2.75) {
    u -= 2.25 / 2.75;
    return c * (7.5625 * u * u + 0.9375) + b;
  }
  u -= 2.625 / 2.75;
  return c * (7.5625 * u * u + 0.984375) + b;
}

// Out mirrored in both time and value: at the middle 1 - 0.765625 = 0.234375. The inner start is 0
// so that b is added once, at the end.
double InBounce(double t, double b, double c, double d) { return c - OutBounce(d - t, 0.0, c, d) + b; }

Family Bounce() {
  return {InBounce, OutBounce, [](double t, double b, double c, double d) {
            if (t < d / 2.0) return InBounce(2.0 * t, 0.0, c, d) * 0.5 + b;
            return OutBounce(2.0 * t - d, 0.0, c, d) * 0.5 + c * 0.5 + b;
          }};
}

// The design's formula for every kind, indexed like Ease.
Formula ReferenceFor(int kind) {
  if (kind == 0) return [](double t, double b, double c, double d) { return c * t / d + b; };
  const Family families[] = {Polynomial(2), Polynomial(3), Polynomial(4), Polynomial(5), Sine(),
                             Expo(),        Circ(),        Elastic(),     Back(),        Bounce()};
  // After kind 0 the kinds come in fours, as In, Out, InOut and OutIn, so the array must keep the
  // family order of Ease. Kind 7 gives family 6 / 4 = 1 and variant 6 % 4 = 2, the cubic InOut.
  const Family& family = families[(kind - 1) / 4];
  switch ((kind - 1) % 4) {
    case 0: return family.in;
    case 1: return family.out;
    case 2: return family.inOut;
    default:
      // The family is captured by copy because the array it comes from ends with this call, while
      // the returned formula lives on.
      return [family](double t, double b, double c, double d) {
        if (t < d / 2.0) return family.out(2.0 * t, b, c / 2.0, d);
        return family.in(2.0 * t - d, b + c / 2.0, c / 2.0, d);
      };
  }
}

TEST(Equations, EveryKindAtItsEndsMiddleAndInsideMatchesTheDesign) {
  const float b = 2.0f, c = 3.0f, d = 1.5f;
  for (int kind = 0; kind < game::kEaseCount; ++kind) {
    SCOPED_TRACE("ease " + std::to_string(kind));
    const Ease ease = static_cast<Ease>(kind);
    const Formula reference = ReferenceFor(kind);
    EXPECT_NEAR(Equations::ChangeFloat(0.0f, b, c, d, ease), b, 1e-5f);
    float end = b + c;
    // Two kinds stop short of b + c because the exponential In ends at 0.999 of its change. OutIn
    // applies that to its second half alone, hence 0.9995: 4.997 and 4.9985 instead of 5.
    if (ease == Ease::EaseInExpo) end = b + 0.999f * c;
    if (ease == Ease::EaseOutInExpo) end = b + 0.9995f * c;
    EXPECT_NEAR(Equations::ChangeFloat(d, b, c, d, ease), end, 1e-5f);
    // With d = 1.5 these are the exact middle, one time in the first half and one in the second,
    // so both branches of the two-part kinds are reached.
    for (float t : {d / 2.0f, 0.4f, 1.2f}) {
      EXPECT_NEAR(Equations::ChangeFloat(t, b, c, d, ease), reference(t, b, c, d), 2e-5) << "t = " << t;
    }
  }
}

TEST(Equations, VectorDispatchAndKindsOutsideTheTable) {
  const engine::Vector3 b{1.0f, 2.0f, 3.0f};
  const engine::Vector3 c{2.0f, -4.0f, 0.0f};
  const engine::Vector3 mid = Equations::ChangeVector(0.5f, b, c, 1.0f, Ease::EaseOutInQuad);
  EXPECT_EQ(mid, (engine::Vector3{2.0f, 0.0f, 3.0f}));  // exactly b + c / 2 at d / 2
  // One number above the kinds and one below. The result is zero and not the start value b, so a
  // caller that passes such a kind would see its value jump to 0.
  for (int outside : {41, -1}) {
    EXPECT_EQ(Equations::ChangeVector(0.5f, b, c, 1.0f, static_cast<Ease>(outside)), engine::Vector3::Zero());
    EXPECT_EQ(Equations::ChangeFloat(0.5f, 1.0f, 1.0f, 1.0f, static_cast<Ease>(outside)), 0.0f);
  }
}

TEST(Equations, OvershootsAndExtrapolation) {
  float lowest = 0.0f, highest = 1.0f;
  // The extremes lie at no convenient t, so the curves are sampled in a thousand steps and
  // compared with a loose tolerance.
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.0f;
    lowest = std::min(lowest, Equations::EaseInElastic(t, 0.0f, 1.0f, 1.0f));
    highest = std::max(highest, Equations::EaseOutBack(t, 0.0f, 1.0f, 1.0f));
  }
  EXPECT_NEAR(lowest, -0.37f, 0.02f);
  EXPECT_NEAR(highest, 1.1f, 0.01f);
  EXPECT_LT(Equations::EaseInExpo(0.001f, 0.0f, 1.0f, 1.0f), 0.0f);  // 2^-10 < 0.001
  // Times beyond d are not clamped: at 1.5 the root is taken of 1 - 2.25 = -1.25, which is NaN.
  // Callers must keep t within the duration.
  EXPECT_TRUE(std::isnan(Equations::EaseInCirc(1.5f, 0.0f, 1.0f, 1.0f)));
}

}  // namespace
