#pragma once

#include <cmath>

#include "engine/math/mathf.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// Vector3::Angle(from, to) < 90, taking the arc cosine only where the cosine's sign does not
// settle it: a cosine of at least 1e-3 gives at most 89.94 degrees and one of at most -1e-3 at
// least 90.06, far from 90 against any rounding of the arc cosine. Nearer zero, and for vectors
// too short or not finite, the angle is worked out as Angle does. The cosine is Angle's own,
// from the same terms in the same order.
inline bool AngleBelowRight(Vector3 from, Vector3 to) {
  constexpr float kSettled = 1e-3f;
  const float denominator = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (std::isfinite(denominator) && denominator >= 1e-15f) {
    const float cosine = Vector3::Dot(from, to) / denominator;
    if (cosine >= kSettled) return true;
    if (cosine <= -kSettled) return false;
  }
  return Vector3::Angle(from, to) < 90.0f;
}

}  // namespace engine
