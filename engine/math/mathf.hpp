#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

// Scalar helpers with the engine's rules, in single precision.
//
// Rules shared by every function here:
// - Transcendental functions evaluate in double and round once to float, so a result is the float
//   nearest the true value on every platform with a correctly rounded libm.
// - Lerp and the other interpolations clamp t to [0, 1]; the Unclamped forms do not.
// - Sign(0) is +1. Round and RoundToInt take halves to the even neighbour.
// - Conversions to int saturate at the int range and give 0 for NaN.
namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI * 2.0f / 360.0f;
inline constexpr float Rad2Deg = 1.0f / Deg2Rad;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// The smallest positive float (a denormal).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

namespace detail {
template <typename T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// True for a mix of argument types that holds a floating-point type but is not all float; such
// calls go to the float overload, as an int argument converts to float in the engine's API.
template <typename... T>
concept MixedFloat = (Number<T> && ...) && (std::is_floating_point_v<T> || ...) &&
                     !(std::is_same_v<T, float> && ...);

// Float to int with saturation; NaN gives 0.
inline int ToIntSaturated(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}
}  // namespace detail

// ---- Min / Max ----

constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }

template <typename A, typename B>
requires detail::MixedFloat<A, B>
constexpr float Min(A a, B b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
template <typename A, typename B>
requires detail::MixedFloat<A, B>
constexpr float Max(A a, B b) { return Max(static_cast<float>(a), static_cast<float>(b)); }

// Three or more values.
template <detail::Number A, detail::Number B, detail::Number C, detail::Number... R>
constexpr auto Min(A a, B b, C c, R... rest) {
  return Min(Min(a, b), c, rest...);
}
template <detail::Number A, detail::Number B, detail::Number C, detail::Number... R>
constexpr auto Max(A a, B b, C c, R... rest) {
  return Max(Max(a, b), c, rest...);
}

// A list of values; an empty list gives 0.
constexpr float Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float m = *values.begin();
  for (float v : values) m = v < m ? v : m;
  return m;
}
constexpr int Min(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values) m = v < m ? v : m;
  return m;
}
constexpr float Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float m = *values.begin();
  for (float v : values) m = v > m ? v : m;
  return m;
}
constexpr int Max(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values) m = v > m ? v : m;
  return m;
}

// ---- Clamping and sign ----

constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
constexpr int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
template <typename V, typename A, typename B>
requires detail::MixedFloat<V, A, B>
constexpr float Clamp(V value, A min, B max) {
  return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
}

constexpr float Clamp01(float value) {
  if (value < 0.0f) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

// +1 for value >= 0 (zero included), else -1.
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

inline float Abs(float value) { return std::fabs(value); }
// |int min| does not fit in an int; it saturates to int max.
constexpr int Abs(int value) {
  if (value == std::numeric_limits<int>::min()) return std::numeric_limits<int>::max();
  return value < 0 ? -value : value;
}

// ---- Elementary functions (double inside, one rounding to float) ----

inline float Sqrt(float f) { return static_cast<float>(std::sqrt(static_cast<double>(f))); }
inline float Pow(float f, float p) {
  return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
inline float Exp(float power) { return static_cast<float>(std::exp(static_cast<double>(power))); }
inline float Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
inline float Log(float f, float base) {
  return static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(base)));
}
inline float Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }
// Angles in radians.
inline float Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
inline float Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
inline float Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
inline float Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
inline float Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
inline float Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
inline float Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// ---- Rounding ----

inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }
// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> -0).
inline float Round(float f) { return std::nearbyint(f); }
inline int FloorToInt(float f) { return detail::ToIntSaturated(std::floor(f)); }
inline int CeilToInt(float f) { return detail::ToIntSaturated(std::ceil(f)); }
// Nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, -1.5 -> -2).
inline int RoundToInt(float f) { return detail::ToIntSaturated(std::nearbyint(f)); }

// ---- Interpolation ----

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b, in [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  if (a != b) return Clamp01((value - a) / (b - a));
  return 0.0f;
}
// Hermite interpolation between from and to, t clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// Equal within a relative 1e-6, or within 8 x Epsilon near zero.
inline bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// Moves current towards target by at most maxDelta; a negative maxDelta moves away.
constexpr float MoveTowards(float current, float target, float maxDelta) {
  const float diff = target - current;
  if ((diff < 0.0f ? -diff : diff) <= maxDelta) return target;
  return current + Sign(diff) * maxDelta;
}

// Wraps t into [0, length].
inline float Repeat(float t, float length) {
  return Clamp(t - Floor(t / length) * length, 0.0f, length);
}
// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}
// Shortest difference from current to target, in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
// Lerp of angles in degrees along the shortest way round, t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}
// MoveTowards for angles in degrees, along the shortest way round.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float deltaAngle = DeltaAngle(current, target);
  if (-maxDelta < deltaAngle && deltaAngle < maxDelta) return target;
  return MoveTowards(current, current + deltaAngle, maxDelta);
}

// Critically damped spring towards target. velocity is carried between calls by the caller;
// smoothTime (seconds, at least 1e-4) is about the time to reach the target; the speed is capped at
// maxSpeed (units per second; Infinity for none); deltaTime is the step in seconds. The result
// never overshoots the target.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    // Arrived (or would overshoot): stop on the target. The velocity is zero rather than
    // 0 / deltaTime, which would be NaN for a zero step.
    output = originalTo;
    velocity = 0.0f;
  }
  return output;
}

// ---- Powers of two ----

// True for 1, 2, 4, ...; false for zero and negative values.
constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
// The power of two nearest value; a tie goes up (3 -> 4, 6 -> 8). Values below 1 give 1; the
// largest result is 2^30.
constexpr int ClosestPowerOfTwo(int value) {
  if (value <= 1) return 1;
  if (value >= (1 << 30)) return 1 << 30;
  std::uint32_t next = static_cast<std::uint32_t>(value) - 1u;
  next |= next >> 1;
  next |= next >> 2;
  next |= next >> 4;
  next |= next >> 8;
  next |= next >> 16;
  next += 1u;
  const std::uint32_t previous = next >> 1;
  const auto v = static_cast<std::uint32_t>(value);
  return static_cast<int>(v - previous < next - v ? previous : next);
}

// std::fmod(degrees, 360), for float or double. An angle already within (-360, 360) is its own
// remainder exactly (fmod is exact and gives x back whenever |x| < |y|), so only the others take
// the call; NaN does too.
template <typename T>
  requires std::is_floating_point_v<T>
T RemainderOfTurn(T degrees) {
  return std::fabs(degrees) < T{360} ? degrees : std::fmod(degrees, T{360});
}

}  // namespace engine::Mathf
