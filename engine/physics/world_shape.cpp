#include "engine/physics/world_shape.hpp"

#include "engine/physics/box_shape.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine::physics_detail {

namespace {

constexpr float kParallelEpsilon = 1e-6f;

float Component(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// A point in the box's own frame (relative to its centre, along its axes).
Vector3 ToBoxLocal(const WorldShape& box, Vector3 point) {
  const Vector3 d = point - box.center;
  return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

Vector3 FromBoxLocal(const WorldShape& box, Vector3 local) {
  return box.center + box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
}

Vector3 ClampToBox(Vector3 local, Vector3 half) {
  return {Mathf::Clamp(local.x, -half.x, half.x), Mathf::Clamp(local.y, -half.y, half.y),
          Mathf::Clamp(local.z, -half.z, half.z)};
}

float SqrDistanceToBox(Vector3 local, Vector3 half) { return (local - ClampToBox(local, half)).SqrMagnitude(); }

// The parameter t in [0, 1] of the point on segment a-b nearest to the box centred at the origin
// with half sizes `half`, and its squared distance. The squared distance is convex and piecewise
// quadratic in t, in intervals bounded where a coordinate crosses a face plane; each interval is
// minimised exactly.
std::pair<float, float> SegmentBoxClosest(Vector3 a, Vector3 b, Vector3 half) {
  const Vector3 d = b - a;
  std::array<float, 8> cuts{0.0f, 1.0f};
  int count = 2;
  for (int axis = 0; axis < 3; ++axis) {
    const float da = Component(d, axis);
    if (Mathf::Abs(da) < kParallelEpsilon) continue;
    for (float face : {-Component(half, axis), Component(half, axis)}) {
      const float t = (face - Component(a, axis)) / da;
      if (t > 0.0f && t < 1.0f) cuts[static_cast<std::size_t>(count++)] = t;
    }
  }
  for (int i = 1; i < count; ++i)  // insertion sort of at most eight values
    for (int k = i; k > 0 && cuts[static_cast<std::size_t>(k)] < cuts[static_cast<std::size_t>(k - 1)]; --k)
      std::swap(cuts[static_cast<std::size_t>(k)], cuts[static_cast<std::size_t>(k - 1)]);
  float bestT = 0.0f;
  float best = SqrDistanceToBox(a, half);
  auto consider = [&](float t) {
    const float value = SqrDistanceToBox(a + d * t, half);
    if (value < best) {
      best = value;
      bestT = t;
    }
  };
  for (int i = 0; i + 1 < count; ++i) {
    const float t0 = cuts[static_cast<std::size_t>(i)];
    const float t1 = cuts[static_cast<std::size_t>(i + 1)];
    const Vector3 mid = a + d * ((t0 + t1) * 0.5f);
    float numerator = 0.0f;
    float denominator = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
      const float m = Component(mid, axis);
      const float h = Component(half, axis);
      if (m >= -h && m <= h) continue;
      const float face = m > h ? h : -h;
      const float da = Component(d, axis);
      numerator += da * (face - Component(a, axis));
      denominator += da * da;
    }
    consider(t1);
    if (denominator > 0.0f) consider(Mathf::Clamp(numerator / denominator, t0, t1));
  }
  return {bestT, best};
}

// Closest points of segments p1-q1 and p2-q2 (Ericson, Real-Time Collision Detection 5.1.9).
std::pair<Vector3, Vector3> ClosestPointsOfSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  const Vector3 d1 = q1 - p1;
  const Vector3 d2 = q2 - p2;
  const Vector3 r = p1 - p2;
  const float a = Vector3::Dot(d1, d1);
  const float e = Vector3::Dot(d2, d2);
  const float f = Vector3::Dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kParallelEpsilon && e <= kParallelEpsilon) return {p1, p2};
  if (a <= kParallelEpsilon) {
    t = Mathf::Clamp01(f / e);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= kParallelEpsilon) {
      s = Mathf::Clamp01(-c / a);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > 0.0f ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  return {p1 + d1 * s, p2 + d2 * t};
}

Vector3 ClosestPointOnSegment(Vector3 point, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float length2 = Vector3::Dot(ab, ab);
  if (length2 <= kParallelEpsilon) return a;
  return a + ab * Mathf::Clamp01(Vector3::Dot(point - a, ab) / length2);
}

bool IsRound(const WorldShape& shape) { return shape.kind != ShapeKind::Box; }

// Separating-axis test of two oriented boxes (Ericson 4.4.1): 3 + 3 face axes and 9 edge axes,
// with r[i][j] = a's axis i . b's axis j, absR = |r| + kParallelEpsilon and t = b's centre from
// a's along a's axes. Three axes are tested at once in the lanes of a vector: each lane computes
// its axis's terms with the same operations in the same order as one axis at a time would (IEEE
// lane arithmetic equals scalar arithmetic), and whether any axis separates does not depend on
// the order the axes are tried in. The fourth lane is unused and never read.
// True when lane 0, 1 or 2 of the mask is set (each lane all ones or all zeros): with SSE, from
// the lanes' sign bits in one go.
inline bool AnyOfThree(LaneMask m) {
#if defined(__SSE__)
  return (_mm_movemask_ps(std::bit_cast<__m128>(m)) & 0b111) != 0;
#else
  return (m[0] | m[1] | m[2]) != 0;
#endif
}

bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  const Vector3& a0 = a.axes[0];
  const Vector3& a1 = a.axes[1];
  const Vector3& a2 = a.axes[2];
  const Vector3& b0 = b.axes[0];
  const Vector3& b1 = b.axes[1];
  const Vector3& b2 = b.axes[2];
  // Lane i of ax is a's axis i's x, and so on.
  const Lanes ax{a0.x, a1.x, a2.x, 0.0f};
  const Lanes ay{a0.y, a1.y, a2.y, 0.0f};
  const Lanes az{a0.z, a1.z, a2.z, 0.0f};
  // Column j of r (lane i: r[i][j] = a's axis i . b's axis j; the products commute exactly), and
  // the rows moved out of the columns (lane j: r[i][j]).
  const Lanes col0 = b0.x * ax + b0.y * ay + b0.z * az;
  const Lanes col1 = b1.x * ax + b1.y * ay + b1.z * az;
  const Lanes col2 = b2.x * ax + b2.y * ay + b2.z * az;
  const Lanes low01 = __builtin_shufflevector(col0, col1, 0, 4, 1, 5);   // r 00 01 10 11
  const Lanes high01 = __builtin_shufflevector(col0, col1, 2, 6, 3, 7);  // r 20 21 - -
  const Lanes row0 = __builtin_shufflevector(low01, col2, 0, 1, 4, 7);
  const Lanes row1 = __builtin_shufflevector(low01, col2, 2, 3, 5, 7);
  const Lanes row2 = __builtin_shufflevector(high01, col2, 0, 1, 6, 7);
  const Lanes absRow0 = AbsLanes(row0) + kParallelEpsilon;
  const Lanes absRow1 = AbsLanes(row1) + kParallelEpsilon;
  const Lanes absRow2 = AbsLanes(row2) + kParallelEpsilon;
  const Lanes absCol0 = AbsLanes(col0) + kParallelEpsilon;
  const Lanes absCol1 = AbsLanes(col1) + kParallelEpsilon;
  const Lanes absCol2 = AbsLanes(col2) + kParallelEpsilon;
  const Vector3 d = b.center - a.center;
  const Lanes t = d.x * ax + d.y * ay + d.z * az;  // lane i: Dot(d, a's axis i)
  const float ea0 = a.halfExtents.x;
  const float ea1 = a.halfExtents.y;
  const float ea2 = a.halfExtents.z;
  const float eb0 = b.halfExtents.x;
  const float eb1 = b.halfExtents.y;
  const float eb2 = b.halfExtents.z;
  const Lanes ea{ea0, ea1, ea2, 0.0f};
  const Lanes eb{eb0, eb1, eb2, 0.0f};

  // a's faces, lane i: |t[i]| > ea[i] + (eb0 absR[i][0] + eb1 absR[i][1] + eb2 absR[i][2]).
  LaneMask apart = AbsLanes(t) > ea + (eb0 * absCol0 + eb1 * absCol1 + eb2 * absCol2);
  // b's faces, lane j: |t0 r[0][j] + t1 r[1][j] + t2 r[2][j]| > (ea0 absR[0][j] + ...) + eb[j].
  const float t0 = t[0];
  const float t1 = t[1];
  const float t2 = t[2];
  apart |= AbsLanes(t0 * row0 + t1 * row1 + t2 * row2) > (ea0 * absRow0 + ea1 * absRow1 + ea2 * absRow2) + eb;
  if (AnyOfThree(apart)) return false;

  // Edges: a's axis i x b's axis j, lanes j; i1, i2 (j1, j2) the other two axes of i (j), cyclic:
  // |t[i2] r[i1][j] - t[i1] r[i2][j]| > (ea[i1] absR[i2][j] + ea[i2] absR[i1][j]) +
  //                                     (eb[j1] absR[i][j2] + eb[j2] absR[i][j1]).
  const Lanes ebNext{eb1, eb2, eb0, 0.0f};       // lane j: eb[j1]
  const Lanes ebAfterNext{eb2, eb0, eb1, 0.0f};  // lane j: eb[j2]
  auto edges = [&](Lanes absRow, Lanes rowNext, Lanes rowAfterNext, Lanes absRowNext, Lanes absRowAfterNext,
                   float tNext, float tAfterNext, float eaNext, float eaAfterNext) {
    const Lanes afterNextLanes = __builtin_shufflevector(absRow, absRow, 2, 0, 1, 3);  // lane j: absR[i][j2]
    const Lanes nextLanes = __builtin_shufflevector(absRow, absRow, 1, 2, 0, 3);       // lane j: absR[i][j1]
    const Lanes ra = eaNext * absRowAfterNext + eaAfterNext * absRowNext;
    const Lanes rb = ebNext * afterNextLanes + ebAfterNext * nextLanes;
    return AbsLanes(tAfterNext * rowNext - tNext * rowAfterNext) > ra + rb;
  };
  apart = edges(absRow0, row1, row2, absRow1, absRow2, t1, t2, ea1, ea2);
  apart |= edges(absRow1, row2, row0, absRow2, absRow0, t2, t0, ea2, ea0);
  apart |= edges(absRow2, row0, row1, absRow0, absRow1, t0, t1, ea0, ea1);
  return !AnyOfThree(apart);
}

// Entry of a ray into a sphere; none when the origin is inside.
std::optional<RayShapeHit> RaySphere(Vector3 center, float radius, Vector3 origin, Vector3 dir, float maxDistance) {
  const Vector3 m = origin - center;
  const float c = Vector3::Dot(m, m) - radius * radius;
  if (c <= 0.0f) return std::nullopt;
  const float b = Vector3::Dot(m, dir);
  if (b > 0.0f) return std::nullopt;
  const float disc = b * b - c;
  if (disc < 0.0f) return std::nullopt;
  const float t = -b - Mathf::Sqrt(disc);
  if (t > maxDistance) return std::nullopt;
  const float distance = Mathf::Max(t, 0.0f);
  return RayShapeHit{distance, (origin + dir * distance - center).Normalized()};
}

std::optional<RayShapeHit> RayBox(const WorldShape& box, Vector3 origin, Vector3 dir, float maxDistance) {
  const Vector3 o = ToBoxLocal(box, origin);
  const Vector3 d{Vector3::Dot(dir, box.axes[0]), Vector3::Dot(dir, box.axes[1]), Vector3::Dot(dir, box.axes[2])};
  if (SqrDistanceToBox(o, box.halfExtents) == 0.0f) return std::nullopt;  // starts inside (or on a face)
  float tMin = 0.0f;
  float tMax = maxDistance;
  int entryAxis = -1;
  float entrySign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float oa = Component(o, axis);
    const float da = Component(d, axis);
    const float h = Component(box.halfExtents, axis);
    if (Mathf::Abs(da) < kParallelEpsilon) {
      if (oa < -h || oa > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - oa) / da;
    float t2 = (h - oa) / da;
    float sign = -1.0f;  // entering through the -h face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tMin) {
      tMin = t1;
      entryAxis = axis;
      entrySign = sign;
    }
    tMax = Mathf::Min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  if (entryAxis < 0) return std::nullopt;
  return RayShapeHit{tMin, box.axes[static_cast<std::size_t>(entryAxis)] * entrySign};
}

std::optional<RayShapeHit> RayCapsule(const WorldShape& capsule, Vector3 origin, Vector3 dir, float maxDistance) {
  const Vector3 axis = capsule.p1 - capsule.p0;
  const float length = axis.Magnitude();
  if (length <= kParallelEpsilon) return RaySphere(capsule.p0, capsule.radius, origin, dir, maxDistance);
  if ((origin - ClosestPointOnSegment(origin, capsule.p0, capsule.p1)).SqrMagnitude() <=
      capsule.radius * capsule.radius)
    return std::nullopt;
  std::optional<RayShapeHit> best;
  auto keep = [&](std::optional<RayShapeHit> hit) {
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  };
  keep(RaySphere(capsule.p0, capsule.radius, origin, dir, maxDistance));
  keep(RaySphere(capsule.p1, capsule.radius, origin, dir, maxDistance));
  // The side: the infinite cylinder about the axis, kept where the hit projects inside the segment.
  const Vector3 u = axis / length;
  const Vector3 m = origin - capsule.p0;
  const Vector3 dPerp = dir - u * Vector3::Dot(dir, u);
  const Vector3 mPerp = m - u * Vector3::Dot(m, u);
  const float a = Vector3::Dot(dPerp, dPerp);
  if (a > kParallelEpsilon) {
    const float b = Vector3::Dot(mPerp, dPerp);
    const float c = Vector3::Dot(mPerp, mPerp) - capsule.radius * capsule.radius;
    const float disc = b * b - a * c;
    if (disc >= 0.0f) {
      const float t = (-b - Mathf::Sqrt(disc)) / a;
      if (t >= 0.0f && t <= maxDistance) {
        const Vector3 point = origin + dir * t;
        const float along = Vector3::Dot(point - capsule.p0, u);
        if (along >= 0.0f && along <= length) {
          const Vector3 normal = (point - (capsule.p0 + u * along)).Normalized();
          keep(RayShapeHit{t, normal});
        }
      }
    }
  }
  return best;
}

}  // namespace

WorldShape MakeBox(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
  WorldShape shape;
  SetBox(shape, center, rotation, halfExtents);
  return shape;
}

void SetBox(WorldShape& shape, Vector3 center, Quaternion rotation, Vector3 halfExtents) {
  SetBox(shape, center, RotatedAxes(rotation), halfExtents);
}

void SetBox(WorldShape& shape, Vector3 center, const std::array<Vector3, 3>& axes, Vector3 halfExtents) {
  WriteBox(shape, LanesOf(center), axes, AxisLanesOf(axes), LanesOf(halfExtents));
}

WorldShape MakeSphere(Vector3 center, float radius) {
  WorldShape shape;
  SetSphere(shape, center, radius);
  return shape;
}

void SetSphere(WorldShape& shape, Vector3 center, float radius) {
  shape.kind = ShapeKind::Sphere;
  shape.axes = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  shape.halfExtents = Vector3::Zero();
  shape.center = shape.p0 = shape.p1 = center;
  shape.radius = Mathf::Abs(radius);
  shape.bounds.center = center;
  shape.bounds.extents = Vector3::One() * shape.radius;
}

WorldShape MakeCapsule(Vector3 p0, Vector3 p1, float radius) {
  WorldShape shape;
  shape.kind = ShapeKind::Capsule;
  shape.center = (p0 + p1) * 0.5f;
  shape.p0 = p0;
  shape.p1 = p1;
  shape.radius = Mathf::Abs(radius);
  shape.bounds.SetMinMax(Vector3::Min(p0, p1) - Vector3::One() * shape.radius,
                         Vector3::Max(p0, p1) + Vector3::One() * shape.radius);
  return shape;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  return a.bounds.Intersects(b.bounds) && OverlapsWithinBounds(a, b);
}

bool OverlapsWithinBounds(const WorldShape& a, const WorldShape& b) {
  if (IsRound(a) && IsRound(b)) {
    const auto [pa, pb] = ClosestPointsOfSegments(a.p0, a.p1, b.p0, b.p1);
    const float reach = a.radius + b.radius;
    return (pa - pb).SqrMagnitude() <= reach * reach;
  }
  if (!IsRound(a) && !IsRound(b)) return BoxesOverlap(a, b);
  const WorldShape& box = IsRound(a) ? b : a;
  const WorldShape& round = IsRound(a) ? a : b;
  const float distance2 =
      SegmentBoxClosest(ToBoxLocal(box, round.p0), ToBoxLocal(box, round.p1), box.halfExtents).second;
  return distance2 <= round.radius * round.radius;
}

Bounds RayBounds(Vector3 origin, Vector3 unitDirection, float maxDistance) {
  const Vector3 end = origin + unitDirection * maxDistance;
  const float margin = 1e-3f + 1e-5f * maxDistance;
  Bounds box;
  box.SetMinMax(Vector3::Min(origin, end) - Vector3::One() * margin, Vector3::Max(origin, end) + Vector3::One() * margin);
  return box;
}

std::optional<RayShapeHit> CastRay(const WorldShape& shape, Vector3 origin, Vector3 unitDirection, float maxDistance) {
  switch (shape.kind) {
    case ShapeKind::Box:
      return RayBox(shape, origin, unitDirection, maxDistance);
    case ShapeKind::Sphere:
      return RaySphere(shape.center, shape.radius, origin, unitDirection, maxDistance);
    case ShapeKind::Capsule:
      return RayCapsule(shape, origin, unitDirection, maxDistance);
  }
  return std::nullopt;
}

namespace {
// The least-overlap axis of the two world boxes, pointing from b towards a.
ContactEstimate EstimateFromBounds(const WorldShape& a, const WorldShape& b) {
  const Vector3 lo = Vector3::Max(a.bounds.Min(), b.bounds.Min());
  const Vector3 hi = Vector3::Min(a.bounds.Max(), b.bounds.Max());
  ContactEstimate estimate;
  estimate.point = (lo + hi) * 0.5f;
  const Vector3 overlap = hi - lo;
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (Component(overlap, i) < Component(overlap, axis)) axis = i;
  const float towardsA = Component(a.bounds.center - b.bounds.center, axis);
  Vector3 normal;
  normal[axis] = Mathf::Sign(towardsA);
  estimate.normal = normal;
  estimate.separation = -Mathf::Max(Component(overlap, axis), 0.0f);
  return estimate;
}
}  // namespace

ContactEstimate EstimateContact(const WorldShape& a, const WorldShape& b) {
  constexpr float kCoincident = 1e-6f;
  if (IsRound(a) && IsRound(b)) {
    const auto [pa, pb] = ClosestPointsOfSegments(a.p0, a.p1, b.p0, b.p1);
    const Vector3 between = pa - pb;
    const float distance = between.Magnitude();
    if (distance <= kCoincident) return EstimateFromBounds(a, b);
    const Vector3 normal = between / distance;
    return {((pa - normal * a.radius) + (pb + normal * b.radius)) * 0.5f, normal, distance - a.radius - b.radius};
  }
  if (IsRound(a) != IsRound(b)) {
    const WorldShape& box = IsRound(a) ? b : a;
    const WorldShape& round = IsRound(a) ? a : b;
    const Vector3 l0 = ToBoxLocal(box, round.p0);
    const Vector3 l1 = ToBoxLocal(box, round.p1);
    const float t = SegmentBoxClosest(l0, l1, box.halfExtents).first;
    const Vector3 coreLocal = l0 + (l1 - l0) * t;
    const Vector3 surface = FromBoxLocal(box, ClampToBox(coreLocal, box.halfExtents));
    const Vector3 core = FromBoxLocal(box, coreLocal);
    const Vector3 outwards = core - surface;  // from the box towards the round shape
    const float distance = outwards.Magnitude();
    if (distance <= kCoincident) return EstimateFromBounds(a, b);
    const Vector3 normal = IsRound(a) ? outwards / distance : -outwards / distance;
    return {surface, normal, distance - round.radius};
  }
  return EstimateFromBounds(a, b);
}

}  // namespace engine::physics_detail
