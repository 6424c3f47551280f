/*
 * Takes the segment's own ends first, then looks outward on each side, entering a linked piece
 * only where the segment touches that end of its lane.
 */
#include "src/run/track/curve_span.hpp"

#include "src/run/track/track_element.hpp"

namespace game {

using engine::Vector3;

CurveSpan CurveSpan::Of(TrackElement& piece, const TrackLane& lanePoints, int lane, int segment) {
  const std::vector<Vector3>& points = lanePoints.worldPoints;
  const auto at = [&points](int index) { return points[static_cast<std::size_t>(index)]; };
  CurveSpan span;
  span.p1 = at(segment);
  span.p2 = at(segment + 1);
  if (static_cast<int>(points.size()) == segment + 2) {
    const TrackLane* next = nullptr;
    if (TrackElement* nextPiece = piece.Next()) next = nextPiece->LaneWithWorldPoints(lane);
    if (next && next->worldPoints.size() >= 2) {
      // The next piece's first point replaces this lane's last one, so the curve ends exactly
      // where the next piece begins.
      span.p2 = next->worldPoints[0];
      span.p3 = next->worldPoints[1];
    } else {
      // Mirroring continues the line: 0 and 4 give 8.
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
      // Uses `p2` as settled above, so the far end must be handled first.
      span.p0 = span.p1 * 2.0f - span.p2;
    }
  }
  return span;
}

}  // namespace game
