/*
 * Gives the value types printers, and tests two predicates whose failure text shows both operands,
 * where a plain bool would just say false. The PrintTo overloads sit in the namespace of the types
 * because GoogleTest finds them by argument-dependent lookup. The predicates reach them through
 * ::testing::PrintToString; the leading colons are needed because engine::testing would otherwise
 * hide the library's namespace.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/math.hpp"

// Readable failure messages and tolerance checks for the maths value types.
namespace engine {

inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace engine::testing {

// The axes are checked separately and the bound is inclusive. A NaN component fails, since its
// comparison is false.
inline ::testing::AssertionResult VectorNear(Vector3 actual, Vector3 expected, float tolerance) {
  if (std::fabs(actual.x - expected.x) <= tolerance &&
      std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                       << tolerance << " of " << ::testing::PrintToString(expected);
}

// The same rotation: q and -q both count.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float tolerance) {
  // For unit quaternions |dot| is the cosine of half the angle between them, so a tolerance of
  // 1e-7 allows about 0.05 degrees.
  const float dot = std::fabs(Quaternion::Dot(actual, expected));
  if (1.0f - dot <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ::testing::PrintToString(actual) << " is not the rotation "
         << ::testing::PrintToString(expected) << " (|dot| = " << dot << ")";
}

}  // namespace engine::testing
