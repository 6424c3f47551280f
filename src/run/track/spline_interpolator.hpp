#pragma once

#include <span>
#include <vector>

#include "engine/math/vector3.hpp"

namespace game {

// Uniform Catmull-Rom arithmetic shared by the lanes of the track pieces and everything that
// moves along them. Stateless.
class SplineInterpolator {
 public:
  // The n + 2 control points of a path of n >= 2 points: the path itself, framed by a mirrored
  // point at each end, or by the wrapped neighbours when the path is a closed loop (first and
  // last point coincide). A path of fewer than two points is returned unchanged.
  static std::vector<engine::Vector3> PathControlPointGenerator(std::span<const engine::Vector3> path);

  // The point at t in [0, 1] along the whole curve of `controlPoints` (at least four).
  static engine::Vector3 Interp(std::span<const engine::Vector3> controlPoints, float t);

  // The curve between p1 (t = 0) and p2 (t = 1), shaped by p0 and p3.
  static engine::Vector3 CatmullRomSpline(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                          engine::Vector3 p3, float t);
};

// Inline: every mover evaluates it a few times a step. The build never contracts floating-point
// operations, so the result is the same wherever it is compiled.
inline engine::Vector3 SplineInterpolator::CatmullRomSpline(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                                                            engine::Vector3 d, float s) {
  const float s2 = s * s;
  const float s3 = s2 * s;
  return ((-a + b * 3.0f - c * 3.0f + d) * s3 + (a * 2.0f - b * 5.0f + c * 4.0f - d) * s2 + (-a + c) * s +
          b * 2.0f) *
         0.5f;
}

}  // namespace game
