/*
 * Computes easing curves and selects one by its Ease value. Each curve takes the elapsed time t,
 * the start value b, the total change c and the duration d, and leads from b at t = 0 to b + c at
 * t = d, in a few cases only nearly. The functions keep no state and do not clamp t, and they
 * divide by d, so the caller must pass a d other than 0. ChangeFloat and ChangeVector look the
 * curve up in a table indexed by the Ease value, so the table and the enum must keep the same
 * order.
 */
#include "src/foundation/tweens/equations.hpp"

#include <array>

#include "engine/math/mathf.hpp"

namespace game {

namespace {
using engine::Mathf::Cos;
using engine::Mathf::Pow;
using engine::Mathf::Sin;
using engine::Mathf::Sqrt;

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Each PlusOne constant must stay exactly 1 above its partner: their difference is the factor left
// at the end of a Back curve, and only a factor of 1 gives the full change.
constexpr float kBack = 1.70158f;
constexpr float kBackPlusOne = 2.70158f;
constexpr float kBackInOut = 2.5949094f;
constexpr float kBackInOutPlusOne = 3.5949094f;

using Equation = float (*)(float, float, float, float);

// The out-in form of a family: out to the midpoint in the first half, in from it in the second.
float OutIn(Equation out, Equation in, float t, float b, float c, float d) {
  // Example with b = 0, c = 8, d = 4 and the Quad pair: t = 1 gives out(2, 0, 4, 4) = 3, and t = 3
  // gives in(2, 4, 4, 4) = 5. Both halves meet at b + c / 2.
  if (t < d / 2.0f) return out(t * 2.0f, b, c / 2.0f, d);
  return in(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}
}  // namespace

float Equations::EaseNone(float t, float b, float c, float d) { return c * t / d + b; }

float Equations::EaseInQuad(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u + b;
}
float Equations::EaseOutQuad(float t, float b, float c, float d) {
  const float u = t / d;
  // The same as c × (1 − (1 − u)²): halfway through, three quarters of the change is done.
  return -c * u * (u - 2.0f) + b;
}
float Equations::EaseInOutQuad(float t, float b, float c, float d) {
  // v runs from 0 to 2, so each half of the curve spans one unit. At t = 0.75d, v is 1.5, becomes
  // 0.5 below, and the result is b + 0.875c.
  float v = t / (d / 2.0f);
  if (v < 1.0f) return c / 2.0f * v * v + b;
  v -= 1.0f;
  return -c / 2.0f * (v * (v - 2.0f) - 1.0f) + b;
}
float Equations::EaseOutInQuad(float t, float b, float c, float d) { return OutIn(EaseOutQuad, EaseInQuad, t, b, c, d); }

float Equations::EaseInCubic(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * u + b;
}
float Equations::EaseOutCubic(float t, float b, float c, float d) {
  // w runs from −1 to 0, which plays the In curve backwards. An odd power keeps the sign of w, so
  // 1 is added.
  const float w = t / d - 1.0f;
  return c * (w * w * w + 1.0f) + b;
}
float Equations::EaseInOutCubic(float t, float b, float c, float d) {
  float v = t / (d / 2.0f);
  if (v < 1.0f) return c / 2.0f * v * v * v + b;
  // Shifts the second half to −1…0; it begins at c / 2 and ends at c, so the halves join without a
  // jump.
  v -= 2.0f;
  return c / 2.0f * (v * v * v + 2.0f) + b;
}
float Equations::EaseOutInCubic(float t, float b, float c, float d) { return OutIn(EaseOutCubic, EaseInCubic, t, b, c, d); }

float Equations::EaseInQuart(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * u * u + b;
}
float Equations::EaseOutQuart(float t, float b, float c, float d) {
  const float w = t / d - 1.0f;
  // An even power loses the sign of w, hence the negated c and the −1 where the odd powers have c
  // and +1.
  return -c * (w * w * w * w - 1.0f) + b;
}
float Equations::EaseInOutQuart(float t, float b, float c, float d) {
  float v = t / (d / 2.0f);
  if (v < 1.0f) return c / 2.0f * v * v * v * v + b;
  v -= 2.0f;
  return -c / 2.0f * (v * v * v * v - 2.0f) + b;
}
float Equations::EaseOutInQuart(float t, float b, float c, float d) { return OutIn(EaseOutQuart, EaseInQuart, t, b, c, d); }

float Equations::EaseInQuint(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * u * u * u + b;
}
float Equations::EaseOutQuint(float t, float b, float c, float d) {
  const float w = t / d - 1.0f;
  return c * (w * w * w * w * w + 1.0f) + b;
}
float Equations::EaseInOutQuint(float t, float b, float c, float d) {
  float v = t / (d / 2.0f);
  if (v < 1.0f) return c / 2.0f * v * v * v * v * v + b;
  v -= 2.0f;
  return c / 2.0f * (v * v * v * v * v + 2.0f) + b;
}
float Equations::EaseOutInQuint(float t, float b, float c, float d) { return OutIn(EaseOutQuint, EaseInQuint, t, b, c, d); }

float Equations::EaseInSine(float t, float b, float c, float d) { return -c * Cos(t / d * kHalfPi) + c + b; }
float Equations::EaseOutSine(float t, float b, float c, float d) { return c * Sin(t / d * kHalfPi) + b; }
float Equations::EaseInOutSine(float t, float b, float c, float d) {
  // Half a cosine wave, so it needs no split into halves; at t = d / 4 about 0.146 of the change
  // is done.
  return -c / 2.0f * (Cos(kPi * t / d) - 1.0f) + b;
}
float Equations::EaseOutInSine(float t, float b, float c, float d) { return OutIn(EaseOutSine, EaseInSine, t, b, c, d); }

float Equations::EaseInExpo(float t, float b, float c, float d) {
  // At t = 0 the power is 2^−10 ≈ 0.00098 and not 0, so the start is returned directly. The term c
  // × 0.001 takes off nearly the same amount elsewhere, which leaves b + 0.999c at t = d.
  if (t == 0.0f) return b;
  return c * Pow(2.0f, 10.0f * (t / d - 1.0f)) + b - c * 0.001f;
}
float Equations::EaseOutExpo(float t, float b, float c, float d) {
  // The power never reaches 0, so the end is returned directly; the factor 1.001 brings the values
  // just before it close to b + c. The comparison is exact, so it takes effect only when t equals
  // d.
  if (t == d) return b + c;
  return c * 1.001f * (-Pow(2.0f, -10.0f * t / d) + 1.0f) + b;
}
float Equations::EaseInOutExpo(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  if (t == d) return b + c;
  float v = t / (d / 2.0f);
  if (v < 1.0f) return c / 2.0f * Pow(2.0f, 10.0f * (v - 1.0f)) + b - c * 0.0005f;
  v -= 1.0f;
  return c / 2.0f * 1.0005f * (-Pow(2.0f, -10.0f * v) + 2.0f) + b;
}
float Equations::EaseOutInExpo(float t, float b, float c, float d) { return OutIn(EaseOutExpo, EaseInExpo, t, b, c, d); }

float Equations::EaseInCirc(float t, float b, float c, float d) {
  const float u = t / d;
  // t must stay within 0 to d, or the number under the root turns negative. At u = 0.6 the root is
  // 0.8 and the result is b + 0.2c.
  return -c * (Sqrt(1.0f - u * u) - 1.0f) + b;
}
float Equations::EaseOutCirc(float t, float b, float c, float d) {
  const float w = t / d - 1.0f;
  return c * Sqrt(1.0f - w * w) + b;
}
float Equations::EaseInOutCirc(float t, float b, float c, float d) {
  float v = t / (d / 2.0f);
  // At t = 0.3d, v is 0.6 and the result is b + 0.1c; at 0.7d the second half gives b + 0.9c.
  if (v < 1.0f) return -c / 2.0f * (Sqrt(1.0f - v * v) - 1.0f) + b;
  v -= 2.0f;
  return c / 2.0f * (Sqrt(1.0f - v * v) + 1.0f) + b;
}
float Equations::EaseOutInCirc(float t, float b, float c, float d) { return OutIn(EaseOutCirc, EaseInCirc, t, b, c, d); }

float Equations::EaseInElastic(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  float u = t / d;
  if (u == 1.0f) return b + c;
  // p is the period of the swing and s a quarter of it. That shift makes the sine −1 when u
  // reaches 0 after the subtraction below, so the curve arrives at b + c. At t = 0 the formula
  // would be off by about 0.0005c, hence the early return.
  const float p = d * 0.3f;
  const float s = p / 4.0f;
  u -= 1.0f;
  return -(c * Pow(2.0f, 10.0f * u) * Sin((u * d - s) * kTwoPi / p)) + b;
}
float Equations::EaseOutElastic(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  const float u = t / d;
  if (u == 1.0f) return b + c;
  const float p = d * 0.3f;
  const float s = p / 4.0f;
  // At u = 0 the sine is −1 and cancels the added c, which gives b. The swing then dies away
  // around b + c and passes beyond it on the way.
  return c * Pow(2.0f, -10.0f * u) * Sin((u * d - s) * kTwoPi / p) + c + b;
}
float Equations::EaseInOutElastic(float t, float b, float c, float d) {
  if (t == 0.0f) return b;
  float v = t / (d / 2.0f);
  if (v == 2.0f) return b + c;
  const float p = d * 0.45f;
  const float s = p / 4.0f;
  // The halves meet at v = 1, where the sine is −1 and both formulas give b + c / 2.
  if (v < 1.0f) {
    v -= 1.0f;
    return -0.5f * (c * Pow(2.0f, 10.0f * v) * Sin((v * d - s) * kTwoPi / p)) + b;
  }
  v -= 1.0f;
  return c * Pow(2.0f, -10.0f * v) * Sin((v * d - s) * kTwoPi / p) * 0.5f + c + b;
}
float Equations::EaseOutInElastic(float t, float b, float c, float d) {
  return OutIn(EaseOutElastic, EaseInElastic, t, b, c, d);
}

float Equations::EaseInBack(float t, float b, float c, float d) {
  const float u = t / d;
  // Negative while u is below about 0.63, so the value first moves away from the target: at u =
  // 0.5 it is b − 0.088c.
  return c * u * u * (kBackPlusOne * u - kBack) + b;
}
float Equations::EaseOutBack(float t, float b, float c, float d) {
  const float w = t / d - 1.0f;
  // The mirror image of EaseInBack: it passes the target and returns, with b + 1.088c at u = 0.5.
  // Callers must accept values outside the range from b to b + c.
  return c * (w * w * (kBackPlusOne * w + kBack) + 1.0f) + b;
}
float Equations::EaseInOutBack(float t, float b, float c, float d) {
  float v = t / (d / 2.0f);
  if (v < 1.0f) return c / 2.0f * (v * v * (kBackInOutPlusOne * v - kBackInOut)) + b;
  v -= 2.0f;
  return c / 2.0f * (v * v * (kBackInOutPlusOne * v + kBackInOut) + 2.0f) + b;
}
float Equations::EaseOutInBack(float t, float b, float c, float d) { return OutIn(EaseOutBack, EaseInBack, t, b, c, d); }

float Equations::EaseOutBounce(float t, float b, float c, float d) {
  float u = t / d;
  // Four parabolas with the same factor 7.5625 = 2.75². The first rises to c at u = 1 / 2.75; the
  // later ones dip to 0.75c, 0.9375c and 0.984375c and return to c each time. At u = 0.5 the
  // second gives 7.5625 × 0.04545² + 0.75 ≈ 0.766.
  if (u < 0.36363637f) return c * (7.5625f * u * u) + b;  // 1 / 2.75
  if (u < 0.72727275f) {                                   // 2 / 2.75
    u -= 0.54545456f;                                      // 1.5 / 2.75
    return c * (7.5625f * u * u + 0.75f) + b;
  }
  if (u < 0.90909094f) {  // 2.5 / 2.75
    u -= 0.8181818f;      // 2.25 / 2.75
    return c * (7.5625f * u * u + 0.9375f) + b;
  }
  u -= 0.95454544f;  // 2.625 / 2.75
  return c * (7.5625f * u * u + 0.984375f) + b;
}
// EaseOutBounce run backwards in time and subtracted from c; it is called with a start of 0 so
// that b is added only once.
float Equations::EaseInBounce(float t, float b, float c, float d) { return c - EaseOutBounce(d - t, 0.0f, c, d) + b; }
float Equations::EaseInOutBounce(float t, float b, float c, float d) {
  // Each half computes the full change from a start of 0 and halves it, so b and the offset c / 2
  // are added afterwards, unscaled.
  if (t < d / 2.0f) return EaseInBounce(t * 2.0f, 0.0f, c, d) * 0.5f + b;
  return EaseOutBounce(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}
float Equations::EaseOutInBounce(float t, float b, float c, float d) { return OutIn(EaseOutBounce, EaseInBounce, t, b, c, d); }

namespace {
// In the order of the Ease values.
constexpr std::array<Equation, kEaseCount> kEquations{
    Equations::EaseNone,
    Equations::EaseInQuad, Equations::EaseOutQuad, Equations::EaseInOutQuad, Equations::EaseOutInQuad,
    Equations::EaseInCubic, Equations::EaseOutCubic, Equations::EaseInOutCubic, Equations::EaseOutInCubic,
    Equations::EaseInQuart, Equations::EaseOutQuart, Equations::EaseInOutQuart, Equations::EaseOutInQuart,
    Equations::EaseInQuint, Equations::EaseOutQuint, Equations::EaseInOutQuint, Equations::EaseOutInQuint,
    Equations::EaseInSine, Equations::EaseOutSine, Equations::EaseInOutSine, Equations::EaseOutInSine,
    Equations::EaseInExpo, Equations::EaseOutExpo, Equations::EaseInOutExpo, Equations::EaseOutInExpo,
    Equations::EaseInCirc, Equations::EaseOutCirc, Equations::EaseInOutCirc, Equations::EaseOutInCirc,
    Equations::EaseInElastic, Equations::EaseOutElastic, Equations::EaseInOutElastic, Equations::EaseOutInElastic,
    Equations::EaseInBack, Equations::EaseOutBack, Equations::EaseInOutBack, Equations::EaseOutInBack,
    Equations::EaseInBounce, Equations::EaseOutBounce, Equations::EaseInOutBounce, Equations::EaseOutInBounce,
};
}  // namespace

// An unknown kind gives 0, not b. The check also keeps the index within the table, so a new kind
// needs its enum value, its table entry at the same place and a higher kEaseCount.
float Equations::ChangeFloat(float t, float b, float c, float d, Ease ease) {
  if (!IsValidEase(ease)) return 0.0f;
  return kEquations[static_cast<std::size_t>(ease)](t, b, c, d);
}

// Each axis runs through the same curve on its own, so an axis whose change is 0 stays at its
// start value. An unknown kind gives the zero vector, so callers that want another fallback must
// check the ease first.
engine::Vector3 Equations::ChangeVector(float t, engine::Vector3 b, engine::Vector3 c, float d, Ease ease) {
  if (!IsValidEase(ease)) return engine::Vector3::Zero();
  const Equation equation = kEquations[static_cast<std::size_t>(ease)];
  return {equation(t, b.x, c.x, d), equation(t, b.y, c.y, d), equation(t, b.z, c.z, d)};
}

}  // namespace game
