#include "engine/math/quaternion.hpp"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/math/euler_pitch_roll.hpp"
#include "engine/math/euler_yaw.hpp"
#include "engine/math/quaternion_inline.hpp"

namespace engine {

void quaternion_double::SinCosDegrees(double degrees, double& sine, double& cosine) {
  if (degrees == 0.0) {
    // What the steps below give for +-0: a quadrant of +-0 leaves a rest of +0.
    sine = 0.0;
    cosine = 1.0;
    return;
  }
  if (!std::isfinite(degrees)) {
    sine = cosine = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  // [-180, 180], exact (the remainder of an angle already in that range is the angle itself).
  const double reduced = degrees >= -180.0 && degrees <= 180.0 ? degrees : std::remainder(degrees, 360.0);
  const double quadrant = std::nearbyint(reduced / 90.0);  // -2 .. 2
  const double rest = reduced - quadrant * 90.0;           // [-45, 45], exact
  const double radians = rest * (std::numbers::pi / 180.0);
  // A rest of +-0 (every multiple of 90, and the zero angles of most Euler calls) needs no libm
  // call: sin(+-0) is +-0 and cos(+-0) is 1 exactly.
  const bool zero = radians == 0.0;
  const double s = zero ? radians : std::sin(radians);
  const double c = zero ? 1.0 : std::cos(radians);
  switch (static_cast<int>(quadrant) & 3) {
    case 0:
      sine = s;
      cosine = c;
      break;
    case 1:
      sine = c;
      cosine = -s;
      break;
    case 2:
      sine = -s;
      cosine = -c;
      break;
    default:
      sine = -c;
      cosine = s;
      break;
  }
}

namespace {

using namespace quaternion_double;

double DotD(Vec3D a, Vec3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// An angle in degrees as a float in [0, 360).
float WrapDegrees(double degrees) {
  double wrapped = Mathf::RemainderOfTurn(degrees);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  if (result >= 360.0f) return 0.0f;  // a tiny negative angle rounds up to 360
  return result + 0.0f;               // -0 becomes +0
}

constexpr double kToDegrees = 180.0 / std::numbers::pi;

// atan2 in degrees. A zero y over a positive x (every angle of a rotation about one axis but
// one) is that zero exactly: atan2(+-0, x > 0) is +-0.
double Atan2Degrees(double y, double x) { return y == 0.0 && x > 0.0 ? y : std::atan2(y, x) * kToDegrees; }

// |cos x| below which EulerAngles treats x as +-90 degrees (gimbal lock). It lies well above the
// rounding noise of a float quaternion, so Euler(90, y, 0) reads back as (90, y, 0).
constexpr double kGimbalLockCos = 1e-5;

// The entries of the rotation matrix Ry * Rx * Rz of a rotation that EulerAngles reads, and cos x:
//   m12 = -sin x, (m10, m11) = cos x * (sin z, cos z), (m02, m22) = cos x * (sin y, cos y).
struct EulerEntries {
  bool none;  // no usable length: every angle is 0
  double m00, m02, m10, m11, m12, m20, m22;
  double cosX;
};

[[gnu::always_inline]] inline EulerEntries EulerEntriesOf(Quaternion r) {
  QuatD q = ToDouble(r);
  const double length = Length(q);
  if (!(length > 1e-30)) return {true, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  q = Scaled(q, 1.0 / length);
  EulerEntries e{};
  e.m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
  e.m02 = 2.0 * (q.x * q.z + q.w * q.y);
  e.m10 = 2.0 * (q.x * q.y + q.w * q.z);
  e.m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
  e.m12 = 2.0 * (q.y * q.z - q.w * q.x);
  e.m20 = 2.0 * (q.x * q.z - q.w * q.y);
  e.m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
  // x in [-90, 90]. hypot(+-0, y) is |y|; where y is NaN only the comparison with
  // kGimbalLockCos reads it.
  e.cosX = e.m10 == 0.0 ? std::fabs(e.m11) : std::hypot(e.m10, e.m11);
  return e;
}

// Whether the x angle is taken as +-90 degrees, where y and z cannot be told apart.
[[gnu::always_inline]] inline bool GimbalLocked(const EulerEntries& e) { return !(e.cosX > kGimbalLockCos); }

// x of the Euler angles.
[[gnu::always_inline]] inline double EulerX(const EulerEntries& e) {
  const double sinX = -e.m12;
  return GimbalLocked(e) ? (sinX > 0.0 ? 90.0 : -90.0) : Atan2Degrees(sinX, e.cosX);
}

// z of the Euler angles: 0 at gimbal lock.
[[gnu::always_inline]] inline double EulerZ(const EulerEntries& e) {
  return GimbalLocked(e) ? 0.0 : Atan2Degrees(e.m10, e.m11);
}

// y of the Euler angles; at gimbal lock only y - z (x = 90) or y + z (x = -90) is defined, and
// all of it is reported as y.
[[gnu::always_inline]] inline double EulerY(const EulerEntries& e) {
  return GimbalLocked(e) ? Atan2Degrees(-e.m20, e.m00) : Atan2Degrees(e.m02, e.m22);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  double sx, cx, sy, cy, sz, cz;
  SinCosDegrees(static_cast<double>(x) * 0.5, sx, cx);
  SinCosDegrees(static_cast<double>(y) * 0.5, sy, cy);
  SinCosDegrees(static_cast<double>(z) * 0.5, sz, cz);
  // qy * qx * qz, expanded.
  return ToFloat({cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                  cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz});
}

Vector3 Quaternion::EulerAngles() const {
  const EulerEntries e = EulerEntriesOf(*this);
  if (e.none) return Vector3::Zero();
  return {WrapDegrees(EulerX(e)), WrapDegrees(EulerY(e)), WrapDegrees(EulerZ(e))};
}

PitchRoll EulerPitchRoll(Quaternion rotation) {
  const EulerEntries e = EulerEntriesOf(rotation);
  if (e.none) return {};
  return {WrapDegrees(EulerX(e)), WrapDegrees(EulerZ(e))};
}

float EulerYaw(Quaternion rotation) {
  const EulerEntries e = EulerEntriesOf(rotation);
  return e.none ? 0.0f : WrapDegrees(EulerY(e));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) { return AngleAxisInline(degrees, axis); }

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) { return LookRotationInline(forward, up); }

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vec3D a = ToDouble(from);
  Vec3D b = ToDouble(to);
  const double lengthA = Length(a);
  const double lengthB = Length(b);
  if (!(lengthA >= kDirectionEpsilon) || !(lengthB >= kDirectionEpsilon)) return Identity();
  a = Scaled(a, 1.0 / lengthA);
  b = Scaled(b, 1.0 / lengthB);
  const double d = DotD(a, b);
  if (1.0 + d < 1e-12) {
    // Opposite: half a turn about an axis perpendicular to `from`, taken from the coordinate axis
    // least aligned with it.
    const double ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    Vec3D e;
    if (ax < ay) {
      e = ax < az ? Vec3D{1.0, 0.0, 0.0} : Vec3D{0.0, 0.0, 1.0};
    } else {
      e = ay < az ? Vec3D{0.0, 1.0, 0.0} : Vec3D{0.0, 0.0, 1.0};
    }
    Vec3D axis = Cross(e, a);
    axis = Scaled(axis, 1.0 / Length(axis));
    return ToFloat({axis.x, axis.y, axis.z, 0.0});
  }
  // The half-way quaternion: (a x b, 1 + a . b), normalised.
  const Vec3D c = Cross(a, b);
  QuatD q{c.x, c.y, c.z, 1.0 + d};
  return ToFloat(Scaled(q, 1.0 / Length(q)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  if (dot > 1.0f - 1e-6f) return 0.0f;
  return Mathf::Acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  // The ends come back exactly as given.
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  const QuatD qa = ToDouble(a);
  QuatD qb = ToDouble(b);
  double dot = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
  if (dot < 0.0) {  // the shorter arc
    qb = Scaled(qb, -1.0);
    dot = -dot;
  }
  const double td = t;
  double wa, wb;
  if (dot > 0.9995) {
    // Nearly the same rotation: a normalised lerp is exact enough and avoids sin(0) / sin(0).
    wa = 1.0 - td;
    wb = td;
  } else {
    const double angle = std::acos(dot);
    const double sinAngle = std::sin(angle);
    wa = std::sin((1.0 - td) * angle) / sinAngle;
    wb = std::sin(td * angle) / sinAngle;
  }
  QuatD q{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
          qa.w * wa + qb.w * wb};
  const double length = Length(q);
  if (!(length > 1e-30)) return Identity();
  return ToFloat(Scaled(q, 1.0 / length));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};  // the shorter arc
  const Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
  return q.Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalized() const {
  const float mag = Mathf::Sqrt(Dot(*this, *this));
  if (mag < Mathf::Epsilon) return Identity();
  return {x / mag, y / mag, z / mag, w / mag};
}

bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }

}  // namespace engine
