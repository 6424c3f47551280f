/*
 * Frames a path with an extra control point at each end, so that the curve reaches the first and
 * last path points, and spreads one parameter evenly over the curve's four-point windows.
 */
#include "src/run/track/spline_interpolator.hpp"

#include "engine/math/mathf.hpp"

namespace game {

using engine::Vector3;

std::vector<Vector3> SplineInterpolator::PathControlPointGenerator(std::span<const Vector3> path) {
  const std::size_t n = path.size();
  if (n < 2) return std::vector<Vector3>(path.begin(), path.end());
  std::vector<Vector3> points(n + 2);
  for (std::size_t i = 0; i < n; ++i) points[i + 1] = path[i];
  points[0] = path[0] * 2.0f - path[1];
  points[n + 1] = path[n - 1] * 2.0f - path[n - 2];
  if ((path[0] - path[n - 1]).SqrMagnitude() < 1e-10f) {
    // Across the seam of a loop the neighbour is the second point from the other end, since the
    // end point itself would repeat.
    points[0] = path[n - 2];
    points[n + 1] = path[1];
  }
  return points;
}

Vector3 SplineInterpolator::Interp(std::span<const Vector3> pts, float t) {
  const int m = static_cast<int>(pts.size());
  if (m < 4) return m > 0 ? pts[0] : Vector3::Zero();
  const float u = t * static_cast<float>(m - 3);
  // Six points make 3 windows: t = 0.5 gives u = 1.5, window 1 at s = 0.5; t = 1 gives u = 3, held
  // to window 2 at s = 1.
  const int i = engine::Mathf::Max(engine::Mathf::Min(engine::Mathf::FloorToInt(u), m - 4), 0);
  const float s = u - static_cast<float>(i);
  return CatmullRomSpline(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], s);
}

}  // namespace game
