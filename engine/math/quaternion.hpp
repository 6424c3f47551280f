#pragma once

#include <array>

#include "engine/math/vector3.hpp"

namespace engine {

// A rotation as a unit quaternion (x, y, z imaginary, w real); the default is no rotation.
//
// Conventions:
// - Angles are degrees. Euler(x, y, z) turns z degrees about the z axis, then x about the x axis,
//   then y about the y axis, all fixed world axes: Euler(x, y, z) == Euler(0, y, 0) *
//   Euler(x, 0, 0) * Euler(0, 0, z). In the left-handed y-up frame, Euler(90, 0, 0) turns Forward
//   to Down, Euler(0, 90, 0) turns Forward to Right and Euler(0, 0, 90) turns Right to Up.
// - EulerAngles() reads the same three angles back, each in [0, 360). At x = +-90 (gimbal lock) it
//   reports z = 0 and puts the whole turn about the vertical in y.
// - a * b applies b first, then a; q * v rotates v.
// - Plain products and Lerp compute in float. Conversions from and to angles, axes and bases, and
//   Slerp, compute in double and round once, so multiples of 90 degrees come out exact.
// - == holds when Dot > 1 - 1e-6, so q and -q (the same rotation) compare unequal.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  // Euler angles in degrees, each in [0, 360).
  [[nodiscard]] Vector3 EulerAngles() const;

  // Turn of `degrees` about `axis` (any length); identity for a zero axis.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation whose forward (z) axis points along `forward` and whose up (y) axis lies in the plane
  // of forward and `up`. Identity for a zero forward; when up is parallel to forward, the
  // shortest rotation from Forward to `forward`.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // Shortest rotation taking the direction `from` to the direction `to`; identity when either is
  // zero. Opposite directions turn 180 degrees about an axis perpendicular to `from`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  // The conjugate: the inverse of a unit quaternion.
  static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle between the rotations in degrees, in [0, 180]; 0 for rotations that compare equal.
  static float Angle(Quaternion a, Quaternion b);

  // Spherical interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta (a negative value turns away).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  // This quaternion scaled to unit length; identity when its length is (almost) zero.
  [[nodiscard]] Quaternion Normalized() const;
  void Normalize() { *this = Normalized(); }
};

// Inline: both run for every collider and transform on every physics step.
inline Quaternion operator*(Quaternion lhs, Quaternion rhs) {
  return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
          lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
          lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
          lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
}

// The rotated right, up and forward axes: the columns of the rotation's matrix.
inline std::array<Vector3, 3> RotatedAxes(Quaternion rotation) {
  const float x = rotation.x * 2.0f;
  const float y = rotation.y * 2.0f;
  const float z = rotation.z * 2.0f;
  const float xx = rotation.x * x;
  const float yy = rotation.y * y;
  const float zz = rotation.z * z;
  const float xy = rotation.x * y;
  const float xz = rotation.x * z;
  const float yz = rotation.y * z;
  const float wx = rotation.w * x;
  const float wy = rotation.w * y;
  const float wz = rotation.w * z;
  return {Vector3{1.0f - (yy + zz), xy + wz, xz - wy}, Vector3{xy - wz, 1.0f - (xx + zz), yz + wx},
          Vector3{xz + wy, yz - wx, 1.0f - (xx + yy)}};
}

// A point turned by the rotation whose matrix columns are `axes` (RotatedAxes).
inline Vector3 RotateByAxes(const std::array<Vector3, 3>& axes, Vector3 point) {
  return axes[0] * point.x + axes[1] * point.y + axes[2] * point.z;
}

inline Vector3 operator*(Quaternion rotation, Vector3 point) { return RotateByAxes(RotatedAxes(rotation), point); }

bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace engine
