#pragma once

#include <array>

#include "engine/math/bounds.hpp"
#include "engine/math/lanes.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine::physics_detail {

// A box's axes as lanes, taken once for the boxes made on them.
struct AxisLanes {
  Lanes right;
  Lanes up;
  Lanes forward;
};
inline AxisLanes AxisLanesOf(const std::array<Vector3, 3>& axes) {
  return {LanesOf(axes[0]), LanesOf(axes[1]), LanesOf(axes[2])};
}

// The work of SetBox, inline for the physics step, which makes many boxes in a row: writes every
// field of `shape` (its axes `axes`, given as lanes too) and gives its world box as worked out,
// so that a copy of it is made from the values rather than read back from the shape's fresh
// stores. x, y and z are worked out side by side, each as the one-coordinate arithmetic would.
inline Bounds WriteBox(WorldShape& shape, Lanes center, const std::array<Vector3, 3>& axes, const AxisLanes& axisLanes,
                       Lanes halfExtents) {
  const Lanes half = AbsLanes(halfExtents);
  // The world box's extents: the axes scaled by their half sizes, summed without their signs in
  // the axes' order, from zero.
  const Lanes extents = ((Lanes{} + AbsLanes(axisLanes.right * half[0])) + AbsLanes(axisLanes.up * half[1])) +
                        AbsLanes(axisLanes.forward * half[2]);
  shape.kind = ShapeKind::Box;
  shape.radius = 0.0f;
  // Each from the value: a copy of one field into another would read back the stores just made.
  const Vector3 middle = Vector3Of(center);
  shape.center = middle;
  shape.axes = axes;
  shape.halfExtents = Vector3Of(half);
  shape.p0 = middle;
  shape.p1 = middle;
  Bounds box;
  box.center = middle;
  box.extents = Vector3Of(extents);
  shape.bounds = box;
  return box;
}

}  // namespace engine::physics_detail
