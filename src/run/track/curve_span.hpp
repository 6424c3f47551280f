#pragma once

#include "engine/math/vector3.hpp"
#include "src/run/track/spline_interpolator.hpp"

namespace game {

class TrackElement;
struct TrackLane;

// The four Catmull-Rom control points of one segment of a lane: the segment's two ends and their
// outer neighbours, taken across a joint from the linked piece and mirrored at the chain's end.
struct CurveSpan {
  engine::Vector3 p0;
  engine::Vector3 p1;
  engine::Vector3 p2;
  engine::Vector3 p3;

  // Segment `segment` of `lanePoints`, lane `lane` of `piece` with its world points built;
  // `segment + 1` must index a world point.
  static CurveSpan Of(TrackElement& piece, const TrackLane& lanePoints, int lane, int segment);

  // The curve point at `t` (0 at p1, 1 at p2).
  [[nodiscard]] engine::Vector3 At(float t) const { return SplineInterpolator::CatmullRomSpline(p0, p1, p2, p3, t); }
};

}  // namespace game
