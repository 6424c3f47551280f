#pragma once

#include <array>

#include "engine/math/bounds.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine::physics_detail {

// Each component without its sign.
inline Vector3 Unsigned(Vector3 v) { return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)}; }

// The work of SetBox (from the axes), inline for the physics step, which makes many boxes in a
// row: writes every field of `shape` and gives its world box as worked out, so that a copy of it
// is made from the values rather than read back from the shape's fresh stores.
inline Bounds WriteBox(WorldShape& shape, Vector3 center, const std::array<Vector3, 3>& axes, Vector3 halfExtents) {
  shape.kind = ShapeKind::Box;
  shape.radius = 0.0f;
  shape.center = center;
  shape.axes = axes;
  const Vector3 half = Unsigned(halfExtents);
  shape.halfExtents = half;
  // Each from the value: a copy of one into the other would read back the stores just made.
  shape.p0 = center;
  shape.p1 = center;
  // The world box's extents: the axes scaled by their half sizes, summed without their signs in
  // the axes' order, from zero.
  Vector3 extents;
  extents += Unsigned(axes[0] * half.x);
  extents += Unsigned(axes[1] * half.y);
  extents += Unsigned(axes[2] * half.z);
  Bounds box;
  box.center = center;
  box.extents = extents;
  shape.bounds = box;
  return box;
}

}  // namespace engine::physics_detail
