/*
 * Resizes axis-aligned boxes and answers point queries on them. Changes to the corners go through
 * SetMinMax, which turns them back into the stored centre and half-size.
 */
#include "engine/math/bounds.hpp"

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  // Along one axis, min 2 and max 6 give extents 2 and centre 4. The centre is built from the new
  // extents, so this order matters.
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) {
  SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds) {
  // Two opposite corners are enough, since the box's other corners mix their coordinates.
  Encapsulate(bounds.center - bounds.extents);
  Encapsulate(bounds.center + bounds.extents);
}

void Bounds::Expand(float amount) {
  amount *= 0.5f;
  extents += Vector3{amount, amount, amount};
}

void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 point) const {
  const Vector3 min = Min();
  const Vector3 max = Max();
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
         point.z >= min.z && point.z <= max.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
  const Vector3 min = Min();
  const Vector3 max = Max();
  return {Mathf::Clamp(point.x, min.x, max.x), Mathf::Clamp(point.y, min.y, max.y),
          Mathf::Clamp(point.z, min.z, max.z)};
}

float Bounds::SqrDistance(Vector3 point) const {
  // Per axis, the part of the offset from the centre that lies beyond the extent.
  const Vector3 offset = point - center;
  float sqrDistance = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float d = offset[i];
    const float e = extents[i];
    // With an extent of 2, an offset of 5 adds 3 * 3 = 9, and an offset of 1 adds nothing.
    if (d < -e) {
      sqrDistance += (d + e) * (d + e);
    } else if (d > e) {
      sqrDistance += (d - e) * (d - e);
    }
  }
  return sqrDistance;
}

}  // namespace engine
