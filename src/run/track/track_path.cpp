/*
 * Answers steering queries against a ring of edges whose ends are checkpoints holding one point
 * per lane. Start links the checkpoints and sets the ready flag, without which the closest-lane
 * search returns -1. Most queries find their edge by the checkpoint it ends at, project the
 * position onto the lane in the x/z plane, and shape the result with a Catmull-Rom curve through
 * neighbouring lane points. Failed lookups give sentinels (-1, null, zero vector or largest float)
 * instead of stopping. The cursor at the end wraps its segment by the path's drivable edge count.
 */
#include "src/run/track/track_path.hpp"

#include <limits>

#include "src/run/track/spline_interpolator.hpp"
#include "src/run/track/track_element.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// World z lands in the y component, so code that turns a flat result back into 3D must put y into
// z.
Vector2 Flat(Vector3 point) { return {point.x, point.z}; }

float FlatDistance(Vector3 a, Vector3 b) { return Vector2::Distance(Flat(a), Flat(b)); }

// The fallback is static because the function returns a reference, which must stay valid after the
// call.
const std::string& NameOr(const engine::Ref<engine::GameObject>& node) {
  static const std::string kNull = "null";
  const engine::GameObject* object = node.Get();
  return object ? object->Name() : kNull;
}

}  // namespace

std::string PathEdge::ToString() const {
  return "[PathEdge] " + NameOr(node0) + " " + NameOr(node1) + " " + NameOr(node2);
}

// Runs on waking and on each enable, so a rename in between shows in the cached name only after
// the next enable.
void TrackPath::CacheSelf() {
  myTransform = &GetTransform();
  threadSafeName = GetGameObject().Name();
}

void TrackPath::Start() {
  if (!path.empty()) {
    // Seeding with the last edge's start closes the ring: for edges A-B, B-C, C-A, the checkpoint
    // before A is C.
    engine::Ref<Checkpoint> previous = At(path.back().node0);
    for (const PathEdge& edge : path) {
      Checkpoint* start = At(edge.node0);
      // A skipped edge leaves `previous` alone, so the next valid start links back over the gap.
      if (!start) continue;
      start->prevCheckpoint = previous;
      start->nextCheckpoint = At(edge.node1);
      previous = start;
    }
  }
  checkPointsReady = true;
}

Checkpoint* TrackPath::At(const engine::Ref<engine::GameObject>& node) {
  engine::GameObject* object = node.Get();
  return object ? object->GetComponent<Checkpoint>() : nullptr;
}

// The pointer refers into the checkpoint's own lane vector, so it must not be kept across a change
// to that vector.
const Vector3* TrackPath::LanePoint(const Checkpoint* checkpoint, int lane) {
  if (!checkpoint) {
    engine::Debug::LogWarning("TrackPath: an edge has no checkpoint at one of its ends");
    return nullptr;
  }
  if (lane < 0 || lane >= static_cast<int>(checkpoint->lanes.size())) {
    engine::Debug::LogWarning("TrackPath: checkpoint " + checkpoint->Name() + " has no lane " + std::to_string(lane));
    return nullptr;
  }
  return &checkpoint->lanes[static_cast<std::size_t>(lane)];
}

int TrackPath::EdgeEndingAt(const Checkpoint* checkpoint) const {
  // Without this test a null argument would match the first edge whose end has no checkpoint.
  if (!checkpoint) return -1;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (At(path[i].node1) == checkpoint) return static_cast<int>(i);
  return -1;
}

int TrackPath::FindClosestLane(Vector3 position) const {
  if (!checkPointsReady || path.empty()) return -1;
  int closest = -1;
  float best = std::numeric_limits<float>::max();
  for (const PathEdge& edge : path) {
    const Checkpoint* from = At(edge.node0);
    const Checkpoint* to = At(edge.node1);
    for (int k = 0; k < laneCount; ++k) {
      const Vector3* a = LanePoint(from, k);
      const Vector3* b = LanePoint(to, k);
      if (!a || !b) continue;
      const float distance = TrackElement::GetDistanceToSegment(Flat(*a), Flat(*b), Flat(position));
      // The strict comparison settles ties in favour of the earlier edge, then the lower lane.
      if (distance < best) {
        best = distance;
        closest = k;
      }
    }
  }
  return closest;
}

float TrackPath::DistanceFromLane(Vector3 position, int laneIndex, const Checkpoint* nextCheckpoint,
                                  Vector3& directionToLane) const {
  directionToLane = Vector3::Zero();
  const int edge = EdgeEndingAt(nextCheckpoint);
  // The largest float makes a missing edge lose any search for the smallest distance.
  if (edge < 0) return std::numeric_limits<float>::max();
  const Vector3* a = LanePoint(At(path[static_cast<std::size_t>(edge)].node0), laneIndex);
  const Vector3* b = LanePoint(nextCheckpoint, laneIndex);
  if (!a || !b) return std::numeric_limits<float>::max();
  Vector2 projection;
  TrackElement::GetSegmentPointIntersection(Flat(*a), Flat(*b), Flat(position), projection);
  const Vector2 toLane = projection - Flat(position);
  directionToLane = Vector3(toLane.x, 0.0f, toLane.y).Normalized();
  return toLane.Magnitude();
}

// Both indices are checked before either is used, and the log names the first bad one. The zero
// vector returned on failure looks the same as a real point at the origin.
Vector3 TrackPath::InterpolatePosition(const std::vector<Vector3>& lanes, int fromIndex, int toIndex, float time) {
  const auto count = static_cast<int>(lanes.size());
  if (fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count) {
    engine::Debug::LogWarning("TrackPath: lane " + std::to_string(fromIndex < 0 || fromIndex >= count ? fromIndex : toIndex) +
                              " is outside the checkpoint's lanes");
    return Vector3::Zero();
  }
  return Vector3::Lerp(lanes[static_cast<std::size_t>(fromIndex)], lanes[static_cast<std::size_t>(toIndex)], time);
}

// A lane change is a mix of two lane points at the same checkpoint: `changeTime` 0 gives the
// current lane, 1 the target lane.
Vector3 TrackPath::Blend(const engine::Ref<engine::GameObject>& node, int laneIndex, int targetLaneIndex,
                         float changeTime) const {
  const Checkpoint* checkpoint = At(node);
  if (!checkpoint) {
    engine::Debug::LogWarning("TrackPath: an edge has no checkpoint at one of its ends");
    return Vector3::Zero();
  }
  return InterpolatePosition(checkpoint->lanes, laneIndex, targetLaneIndex, changeTime);
}

// Projects the position onto the blended edge, walks `followDistance` along it, and turns the spot
// reached into a curve parameter. If the distance exceeds what is left of the edge, the surplus is
// spent on the following edge. With 4 left, a distance of 10, and a following edge 30 long with a
// unit direction, 6 is carried over and t is 6 / 30 = 0.2.
Vector3 TrackPath::GetFollowPoint(Vector3 position, int laneIndex, int targetLaneIndex, float changeTime,
                                  const Checkpoint* nextCheckpoint, float followDistance, Vector3& debugIntersection,
                                  Vector3& edgeDirection) const {
  debugIntersection = Vector3::Zero();
  edgeDirection = Vector3::Zero();
  const int index = EdgeEndingAt(nextCheckpoint);
  if (index < 0) return Vector3::Zero();
  const PathEdge& edge = path[static_cast<std::size_t>(index)];
  const PathEdge& following = Following(index);
  auto blend = [&](const engine::Ref<engine::GameObject>& node) {
    return Blend(node, laneIndex, targetLaneIndex, changeTime);
  };
  const Vector3 a = blend(edge.node0);
  const Vector3 b = blend(edge.node1);
  Vector2 flatIntersection;
  TrackElement::GetSegmentPointIntersection(Flat(a), Flat(b), Flat(position), flatIntersection);
  // The height comes from the position itself; it does not affect t, because the distances below
  // are flat.
  const Vector3 intersection(flatIntersection.x, position.y, flatIntersection.y);
  debugIntersection = intersection;
  const float rest = FlatDistance(intersection, b);
  // A zero-length stretch gives t = 0 rather than a division by zero.
  auto fraction = [](float part, float whole) { return whole > 0.0f ? part / whole : 0.0f; };

  if (followDistance <= rest) {
    // Directions are used unscaled, so `followDistance` is a true length only when they have unit
    // length.
    const Vector3 ahead = intersection + edge.direction * followDistance;
    edgeDirection = edge.direction;
    const float t = fraction(FlatDistance(ahead, a), FlatDistance(b, a));
    // The curve runs from a to b; the outer two points, one checkpoint before and one after, only
    // bend it.
    return SplineInterpolator::CatmullRomSpline(blend(edge.node2), a, b, blend(following.node1), t);
  }
  // Only one edge change is handled, so t stays within 0 to 1 while the surplus fits on the
  // following edge.
  const Vector3 ahead = b + following.direction * (followDistance - rest);
  edgeDirection = following.direction;
  const Vector3 u = blend(following.node1);
  const float t = fraction(FlatDistance(ahead, b), FlatDistance(u, b));
  // The index is wrapped before the second step: with three edges and index 2, the following edge
  // is 0 and the one after it is 1.
  const PathEdge& afterThat = Following(static_cast<int>(static_cast<std::size_t>(index + 1) % path.size()));
  return SplineInterpolator::CatmullRomSpline(a, b, u, blend(afterThat.node1), t);
}

int TrackPath::GetNextInnerLane(int laneIndex, const Checkpoint* nextCheckpoint) const {
  if (!nextCheckpoint) return laneIndex;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (At(path[i].node1) != nextCheckpoint) continue;
    // The sign of the cross product's y tells the side of the turn. Driving along +z into an edge
    // along +x gives -1, so the lane index drops by one; into -x it gives +1 and the index rises.
    // A zero result lets the loop look for another edge ending at the same checkpoint.
    const float turn = Vector3::Cross(Following(static_cast<int>(i)).direction, path[i].direction).y;
    if (turn > 0.0f) return std::min(laneIndex + 1, laneCount - 1);
    if (turn < 0.0f) return std::max(laneIndex - 1, 0);
  }
  return laneIndex;
}

// The index is the position among this object's children, which need not match the edge order in
// `path`.
int TrackPath::GetCheckpointIndex(const Checkpoint* checkpoint) const {
  if (!checkpoint) return -1;
  const std::vector<engine::Transform*>& children = GetTransform().Children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (&children[i]->GetGameObject() == &checkpoint->GetGameObject()) return static_cast<int>(i);
  return -1;
}

Checkpoint* TrackPath::GetCheckpointByName(std::string_view name) const {
  // The first child with the name decides, even if it carries no checkpoint and the result is
  // null.
  for (engine::Transform* child : GetTransform().Children())
    if (child->GetGameObject().Name() == name) return child->GetGameObject().GetComponent<Checkpoint>();
  return nullptr;
}

Vector3 TrackPath::GetPosition(int lane, int /*targetLane*/, int segment, float progress) const {
  const int edges = static_cast<int>(path.size());
  if (segment < 0 || segment >= edges) {
    engine::Debug::LogWarning("TrackPath: no edge " + std::to_string(segment));
    return Vector3::Zero();
  }
  const PathEdge& edge = path[static_cast<std::size_t>(segment)];
  const Vector3* p1 = LanePoint(At(edge.node0), lane);
  const Vector3* p2 = LanePoint(At(edge.node1), lane);
  if (!p1 || !p2) return Vector3::Zero();
  // The ends of an open path, and a missing neighbour, continue the edge's line.
  Vector3 p0 = *p1 * 2.0f - *p2;
  if (splineClose || segment != 0) {
    if (const Vector3* before = LanePoint(At(edge.node2), lane)) p0 = *before;
  }
  Vector3 p3 = *p2 * 2.0f - *p1;
  // On an open path edges - 2 is the last drivable edge, so the loop-closing edge after it must
  // not bend the curve.
  if (splineClose || segment != edges - 2) {
    if (const Vector3* after = LanePoint(At(Following(segment).node1), lane)) p3 = *after;
  }
  return SplineInterpolator::CatmullRomSpline(p0, *p1, *p2, p3, progress);
}

int TrackPath::DrivableEdgeCount() const {
  const int edges = static_cast<int>(path.size());
  // An open path with four edges has three drivable ones; the clamp keeps an empty path at 0
  // instead of -1.
  return splineClose ? edges : std::max(edges - 1, 0);
}

void PositionOnTrack::IncreaseProgress(float amount) {
  progress += amount;
  const int whole = static_cast<int>(progress);  // toward zero
  // Only the fraction stays: 0.75 plus 1.5 is 2.25, which moves two edges on and leaves 0.25.
  progress -= static_cast<float>(whole);
  const TrackPath* track = path.Get();
  const int drivable = track ? track->DrivableEdgeCount() : 0;
  if (drivable <= 0) {
    segment = 0;
    return;
  }
  // The remainder keeps the sign of a negative sum, so the count is added and the remainder taken
  // again. With four drivable edges, segment 3 plus 2 gives 1, and segment 0 minus 1 gives 3.
  segment = ((segment + whole) % drivable + drivable) % drivable;
}

}  // namespace game
