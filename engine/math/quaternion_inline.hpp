#pragma once

#include <cmath>

#include "engine/math/quaternion.hpp"

namespace engine {

// The double-precision steps of the quaternion conversions (Quaternion's conversions compute in
// double and round once to float), and Quaternion::LookRotation and Quaternion::AngleAxis
// themselves inline: the movers and wheels that turn every step keep the rotation in registers
// instead of passing it back through a call.
namespace quaternion_double {

struct QuatD {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 1.0;
};

struct Vec3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline Vec3D ToDouble(Vector3 v) { return {v.x, v.y, v.z}; }
inline QuatD ToDouble(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToFloat(QuatD q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

inline double Length(Vec3D v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline Vec3D Cross(Vec3D a, Vec3D b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3D Scaled(Vec3D v, double s) { return {v.x * s, v.y * s, v.z * s}; }

// One component +-1 and the others +-0: the squares sum to 1 exactly.
inline bool IsCoordinateAxis(Vec3D v) {
  const double x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
  return (x == 1.0 && y == 0.0 && z == 0.0) || (x == 0.0 && y == 1.0 && z == 0.0) || (x == 0.0 && y == 0.0 && z == 1.0);
}

// Sine and cosine of an angle in degrees, exact at multiples of 90.
void SinCosDegrees(double degrees, double& sine, double& cosine);

inline double Length(QuatD q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }
inline QuatD Scaled(QuatD q, double s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

// The rotation of the orthonormal basis whose columns are right, up and forward.
[[gnu::always_inline]] inline QuatD FromBasis(Vec3D r, Vec3D u, Vec3D f) {
  const double m00 = r.x, m01 = u.x, m02 = f.x;
  const double m10 = r.y, m11 = u.y, m12 = f.y;
  const double m20 = r.z, m21 = u.z, m22 = f.z;
  const double trace = m00 + m11 + m22;
  QuatD q;
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return Scaled(q, 1.0 / Length(q));
}

// Below this length a direction has no usable orientation.
constexpr double kDirectionEpsilon = 1e-5;

}  // namespace quaternion_double

// Exactly Quaternion::LookRotation(forward, up), which is this function.
[[gnu::always_inline]] inline Quaternion LookRotationInline(Vector3 forward, Vector3 up) {
  using namespace quaternion_double;
  Vec3D f = ToDouble(forward);
  const double forwardLength = Length(f);
  if (!(forwardLength >= kDirectionEpsilon)) return Quaternion::Identity();
  f = Scaled(f, 1.0 / forwardLength);
  Vec3D r = Cross(ToDouble(up), f);
  const double rightLength = Length(r);
  if (!(rightLength >= kDirectionEpsilon)) [[unlikely]]
    return Quaternion::FromToRotation(Vector3::Forward(), forward);
  r = Scaled(r, 1.0 / rightLength);
  const Vec3D u = Cross(f, r);
  return ToFloat(FromBasis(r, u, f));
}

// Exactly Quaternion::AngleAxis(degrees, axis), which is this function.
[[gnu::always_inline]] inline Quaternion AngleAxisInline(float degrees, Vector3 axis) {
  using namespace quaternion_double;
  const Vec3D a = ToDouble(axis);
  // A coordinate axis (one component +-1, the others +-0), as every wheel and model turn uses,
  // has the length sqrt(1) = 1 exactly, and s / 1 is s: both are skipped, not approximated.
  const bool coordinateAxis = IsCoordinateAxis(a);
  const double length = coordinateAxis ? 1.0 : Length(a);
  if (!(length > 1e-6)) return Quaternion::Identity();
  double s, c;
  SinCosDegrees(static_cast<double>(degrees) * 0.5, s, c);
  const Vec3D v = Scaled(a, coordinateAxis ? s : s / length);
  return ToFloat({v.x, v.y, v.z, c});
}

}  // namespace engine
