/*
 * Converts lane points to world space and measures the lane's spline. Measuring adds up short
 * chords along each segment and turns the lengths into cumulative shares. It uses the points in
 * the piece's own space, so the result does not depend on where the piece stands.
 */
#include "src/run/track/track_lane.hpp"

#include <array>
#include <span>

#include "engine/core/log.hpp"
#include "src/run/track/spline_interpolator.hpp"
#include "src/run/track/track_element.hpp"

namespace game {

using engine::Vector3;

void TrackLane::CalculateWorldPoints(const TrackElement& piece) {
  const engine::Transform& transform = piece.GetTransform();
  worldPoints.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) worldPoints[i] = transform.TransformPoint(points[i]);
}

std::vector<Vector3> TrackLane::CalculateWorldPointsArray(const TrackElement& piece) const {
  const engine::Transform& transform = piece.GetTransform();
  std::vector<Vector3> result(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) result[i] = transform.TransformPoint(points[i]);
  return result;
}

void TrackLane::CalculateTrackLength() {
  const int n = static_cast<int>(points.size());
  // Cleared before the early return, so a lane of fewer than two points ends up with no segments
  // and length zero.
  segmentLength.clear();
  percentLimiter.clear();
  blocked.clear();
  totalLength = 0.0f;
  if (n < 2) return;

  const std::vector<Vector3> control = SplineInterpolator::PathControlPointGenerator(points);
  const int samples = 20 * n;
  for (int i = 0; i + 1 < n; ++i) {
    // Control point i + 1 is lane point i, so these four points hold segment i between their
    // middle two, and t from 0 to 1 covers that segment alone.
    const std::span<const Vector3> window(control.data() + i, 4);
    float length = 0.0f;
    Vector3 previous = SplineInterpolator::Interp(window, 0.0f);
    for (int k = 1; k <= samples; ++k) {
      const Vector3 sample = SplineInterpolator::Interp(window, static_cast<float>(k) / static_cast<float>(samples));
      length += Vector3::Distance(previous, sample);
      previous = sample;
    }
    segmentLength.push_back(length);
  }
  for (float length : segmentLength) totalLength += length;

  if (totalLength <= 0.0f) {
    // Coincident points: shares by segment count keep the lookup working.
    engine::Debug::LogWarning("TrackLane: lane of zero length; its segments get equal shares");
    for (int i = 0; i + 1 < n; ++i) {
      percentLimiter.push_back(static_cast<float>(i + 1) / static_cast<float>(n - 1));
      blocked.push_back(false);
    }
    return;
  }
  // Summed in the same order as `totalLength`, so the last share is exactly 1.
  float running = 0.0f;
  // Lengths 2, 3 and 5 give the shares 0.2, 0.5 and 1.
  for (float length : segmentLength) {
    running += length;
    percentLimiter.push_back(running / totalLength);
    blocked.push_back(false);
  }
}

void TrackLane::NormalizePathLength(float length) {
  // Avoids a division by zero. The shares need no update below, since scaling all lengths alike
  // keeps their ratios.
  if (totalLength <= 0.0f) return;
  const float scale = length / totalLength;
  for (float& segment : segmentLength) segment *= scale;
  totalLength = length;
}

}  // namespace game
