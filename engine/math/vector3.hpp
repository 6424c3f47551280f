#pragma once

#include <cassert>

#include "engine/math/mathf.hpp"

namespace engine {

// A 3-D point or direction in single precision. The frame is left-handed with y up and z
// forward, so Cross(Right, Up) == Forward. Equality is exact, component by component.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

  // Components 0, 1, 2 are x, y, z; other indices are a programming error.
  float& operator[](int index) {
    assert(index >= 0 && index < 3);
    return index <= 0 ? x : (index == 1 ? y : z);
  }
  float operator[](int index) const {
    assert(index >= 0 && index < 3);
    return index <= 0 ? x : (index == 1 ? y : z);
  }

  [[nodiscard]] float SqrMagnitude() const { return x * x + y * y + z * z; }
  [[nodiscard]] float Magnitude() const { return Mathf::Sqrt(x * x + y * y + z * z); }
  // The unit vector in this direction; zero when the magnitude is 1e-5 or less.
  [[nodiscard]] Vector3 Normalized() const;
  void Normalize() { *this = Normalized(); }
  // Multiplies component by component, in place.
  void Scale(Vector3 scale) {
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
  }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Inline: traffic and coins measure a few distances per object every step.
  static float Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return Mathf::Sqrt(dx * dx + dy * dy + dz * dz);
  }
  // t clamped to [0, 1].
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Moves current towards target by at most maxDistanceDelta; reaches target exactly.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Unsigned angle between the directions in degrees, in [0, 180]; 0 when either is near zero.
  static float Angle(Vector3 from, Vector3 to);
  // Angle(from, to), negative when from -> to turns clockwise seen from the tip of axis (left
  // hand rule); the sign follows Mathf::Sign, so a zero triple product gives +.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Component-wise product.
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Projection onto the line of onNormal; zero when onNormal is (almost) zero.
  static Vector3 Project(Vector3 vector, Vector3 onNormal);
  // vector minus its projection onto planeNormal; vector itself when the normal is zero.
  static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
  // vector shortened to maxLength when longer.
  static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
  static Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Mirror of inDirection in the plane of the unit normal inNormal.
  static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
  // Mathf::SmoothDamp for points: one spring along the line to target, speed capped at maxSpeed.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float d) {
    x *= d;
    y *= d;
    z *= d;
    return *this;
  }
  Vector3& operator/=(float d) {
    x /= d;
    y /= d;
    z /= d;
    return *this;
  }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

}  // namespace engine
