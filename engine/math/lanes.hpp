#pragma once

#include <bit>
#include <cstdint>

#include "engine/math/vector3.hpp"

namespace engine {

// Four floats in one register. An operation on them does to each lane what the same operation
// on a float does (IEEE single precision, no contraction), so code that works on x, y and z side
// by side gives the values of the code working on one coordinate at a time, bit for bit.
using Lanes = float __attribute__((vector_size(16)));
// Per lane, all bits set or none: the result of comparing lanes.
using LaneMask = std::int32_t __attribute__((vector_size(16)));

// A vector's x, y and z, and a fourth lane of +0.
inline Lanes LanesOf(Vector3 v) { return Lanes{v.x, v.y, v.z, 0.0f}; }
inline Vector3 Vector3Of(Lanes lanes) { return {lanes[0], lanes[1], lanes[2]}; }

// |v| per lane, as Mathf::Abs: the sign bit cleared.
inline Lanes AbsLanes(Lanes v) { return std::bit_cast<Lanes>(std::bit_cast<LaneMask>(v) & 0x7fffffff); }

}  // namespace engine
