#pragma once

#include <vector>

#include "engine/math/vector3.hpp"

namespace game {

class TrackElement;

// One lane of a track piece: a few points in the piece's own space read as a Catmull-Rom
// spline, with the lengths and cumulative shares of its segments (segment j joins point j to
// point j + 1). Everything except `worldPoints` is authored with the template and never changes
// while the game runs.
//
// Invariant: `segmentLength`, `percentLimiter` and `blocked` hold one entry fewer than `points`;
// `percentLimiter` ascends and its last entry is exactly 1.
struct TrackLane {
  std::vector<engine::Vector3> points{engine::Vector3::Zero()};
  // `points` in world space; rebuilt after each placement of the piece.
  std::vector<engine::Vector3> worldPoints;
  float totalLength = 0.0f;
  std::vector<float> segmentLength;
  // Share of `totalLength` covered up to the end of each segment.
  std::vector<float> percentLimiter;
  // A lane change whose current or target segment is blocked is refused.
  std::vector<bool> blocked;

  [[nodiscard]] int SegmentCount() const { return static_cast<int>(segmentLength.size()); }

  // Rebuilds `worldPoints` from the piece's world pose, reusing the storage.
  void CalculateWorldPoints(const TrackElement& piece);
  // The same conversion, returned without being stored.
  [[nodiscard]] std::vector<engine::Vector3> CalculateWorldPointsArray(const TrackElement& piece) const;

  // Authoring: measures the segments (20 samples per lane point on each segment) and fills the
  // lengths, the shares and the blocked flags (all false).
  void CalculateTrackLength();
  // Authoring: scales the segment lengths so that they add up to `length`.
  void NormalizePathLength(float length);
};

}  // namespace game
