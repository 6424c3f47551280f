#pragma once

#include <cstring>

#include "engine/physics/world_shape.hpp"

namespace physics_test {

template <typename T>
bool Bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether two world shapes are the same bit for bit, field by field.
inline bool SameShape(const engine::physics_detail::WorldShape& a, const engine::physics_detail::WorldShape& b) {
  return a.kind == b.kind && Bits(a.center, b.center) && Bits(a.axes, b.axes) && Bits(a.halfExtents, b.halfExtents) &&
         Bits(a.p0, b.p0) && Bits(a.p1, b.p1) && Bits(a.radius, b.radius) && Bits(a.bounds.center, b.bounds.center) &&
         Bits(a.bounds.extents, b.bounds.extents);
}

}  // namespace physics_test
