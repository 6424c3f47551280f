#pragma once

#include "engine/math/same_bits.hpp"
#include "engine/physics/world_shape.hpp"

namespace physics_test {

// Whether two world shapes are the same bit for bit, field by field.
inline bool SameShape(const engine::physics_detail::WorldShape& a, const engine::physics_detail::WorldShape& b) {
  using engine::SameBits;
  return a.kind == b.kind && SameBits(a.center, b.center) && SameBits(a.axes, b.axes) && SameBits(a.halfExtents, b.halfExtents) &&
         SameBits(a.p0, b.p0) && SameBits(a.p1, b.p1) && SameBits(a.radius, b.radius) && SameBits(a.bounds.center, b.bounds.center) &&
         SameBits(a.bounds.extents, b.bounds.extents);
}

}  // namespace physics_test
