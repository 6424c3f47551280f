/*
 * Provides small value-type arithmetic on x and y, all inline. Lengths and distances go through
 * Mathf::Sqrt, whereas SqrMagnitude skips the root and suits comparisons. The named functions
 * return new values; Normalize and the compound operators change the object itself.
 */
#pragma once

#include "engine/math/mathf.hpp"

namespace engine {

// A 2-D point or direction in single precision (screen, UI and texture space).
// Equality is exact, component by component.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }

  [[nodiscard]] float SqrMagnitude() const { return x * x + y * y; }
  [[nodiscard]] float Magnitude() const { return Mathf::Sqrt(x * x + y * y); }
  // The unit vector in this direction; zero when the magnitude is 1e-5 or less.
  [[nodiscard]] Vector2 Normalized() const {
    // A NaN magnitude fails the comparison too, so such a vector also becomes zero.
    const float mag = Magnitude();
    if (mag > 1e-5f) return {x / mag, y / mag};
    return Zero();
  }
  void Normalize() { *this = Normalized(); }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return Mathf::Sqrt(dx * dx + dy * dy);
  }
  // t clamped to [0, 1].
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // With a = (0, 10), b = (10, 20) and t = 1.5, t becomes 1 and the result is (10, 20);
    // LerpUnclamped gives (15, 25).
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  // The operand is a copy, so v -= v gives zero in both components.
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float d) {
    x *= d;
    y *= d;
    return *this;
  }
  Vector2& operator/=(float d) {
    x /= d;
    y /= d;
    return *this;
  }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
// Float comparison, not bit comparison: -0 equals +0, and a vector holding NaN is unequal even to
// itself.
constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

}  // namespace engine
