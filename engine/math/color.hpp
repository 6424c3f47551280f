/*
 * Holds a four-channel colour value with named constants, blending and arithmetic. The clamped
 * blend only limits t and hands over to the unclamped one, so both share one formula. The compound
 * operators change the colour in place and return it, while the free operators build a new one and
 * can run at compile time. Alpha takes part in the arithmetic just like the other channels.
 */
#pragma once

#include "engine/math/mathf.hpp"

namespace engine {

// An RGBA colour with float channels, nominally in [0, 1] (not clamped).
// Equality is exact, channel by channel.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // Opaque by default, so Color{} equals Black() and not Clear().
  float a = 1.0f;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // The engine's yellow is slightly warm: (1, 235/255, 4/255, 1).
  static constexpr Color Yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color Grey() { return Gray(); }

  // t clamped to [0, 1]; all four channels.
  static constexpr Color Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
  }
  static constexpr Color LerpUnclamped(Color from, Color to, float t) {
    // A t outside [0, 1] extrapolates: a channel going from 0.25 to 0.75 at t = 2 gives 0.25 + 0.5
    // * 2 = 1.25.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }

  Color& operator+=(Color o) {
    r += o.r;
    g += o.g;
    b += o.b;
    a += o.a;
    return *this;
  }
  Color& operator-=(Color o) {
    r -= o.r;
    g -= o.g;
    b -= o.b;
    a -= o.a;
    return *this;
  }
  Color& operator*=(float d) {
    r *= d;
    g *= d;
    b *= d;
    a *= d;
    return *this;
  }
  Color& operator*=(Color o) {
    r *= o.r;
    g *= o.g;
    b *= o.b;
    a *= o.a;
    return *this;
  }
};

// Sums are not limited: White() + White() has 2 in each channel, alpha included.
constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Channel by channel (tinting).
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color c, float d) { return {c.r * d, c.g * d, c.b * d, c.a * d}; }
constexpr Color operator*(float d, Color c) { return {c.r * d, c.g * d, c.b * d, c.a * d}; }
// With d == 0 a non-zero channel becomes infinite and a zero channel NaN.
constexpr Color operator/(Color c, float d) { return {c.r / d, c.g / d, c.b / d, c.a / d}; }
// A colour with a NaN channel is unequal even to itself.
constexpr bool operator==(Color x, Color y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

}  // namespace engine
