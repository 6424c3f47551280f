#pragma once

#include "engine/math/vector3.hpp"
#include "src/run/track/spline_interpolator.hpp"
#include "src/run/track/track_element.hpp"

namespace game {

// The four Catmull-Rom control points of one segment of a lane: the segment's two ends and their
// outer neighbours, taken across a joint from the linked piece and mirrored at the chain's end.
struct CurveSpan {
  engine::Vector3 p0;
  engine::Vector3 p1;
  engine::Vector3 p2;
  engine::Vector3 p3;

  // Segment `segment` of `lanePoints`, lane `lane` of `piece` with its world points built;
  // `segment + 1` must index a world point. Inline: every mover takes one or two a step.
  static CurveSpan Of(TrackElement& piece, const TrackLane& lanePoints, int lane, int segment);

  // The curve point at `t` (0 at p1, 1 at p2).
  [[nodiscard]] engine::Vector3 At(float t) const { return SplineInterpolator::CatmullRomSpline(p0, p1, p2, p3, t); }
};

[[gnu::always_inline]] inline CurveSpan CurveSpan::Of(TrackElement& piece, const TrackLane& lanePoints, int lane,
                                                      int segment) {
  const std::vector<engine::Vector3>& points = lanePoints.worldPoints;
  const auto at = [&points](int index) { return points[static_cast<std::size_t>(index)]; };
  CurveSpan span;
  span.p1 = at(segment);
  span.p2 = at(segment + 1);
  if (static_cast<int>(points.size()) == segment + 2) {
    const TrackLane* next = nullptr;
    if (TrackElement* nextPiece = piece.Next()) next = nextPiece->LaneWithWorldPoints(lane);
    if (next && next->worldPoints.size() >= 2) {
      span.p2 = next->worldPoints[0];
      span.p3 = next->worldPoints[1];
    } else {
      span.p3 = span.p2 * 2.0f - span.p1;
    }
  } else {
    span.p3 = at(segment + 2);
  }
  if (segment > 0) {
    span.p0 = at(segment - 1);
  } else {
    const TrackLane* previous = nullptr;
    if (TrackElement* previousPiece = piece.Previous()) previous = previousPiece->LaneWithWorldPoints(lane);
    if (previous && previous->worldPoints.size() >= 2) {
      span.p0 = previous->worldPoints[previous->worldPoints.size() - 2];
    } else {
      span.p0 = span.p1 * 2.0f - span.p2;
    }
  }
  return span;
}

}  // namespace game
