/*
 * Lays lanes out between the joints of a road piece, switches its side objects and converts lane
 * points to world space. Lanes are kept in the piece's own space, so moving the piece leaves them
 * valid but makes the world points stale until they are rebuilt. A new layout replaces only the
 * points, so measuring has to follow it.
 */
#include "src/run/track/track_element.hpp"

#include "engine/core/log.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/run/track/lane_measures.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

void TrackElement::Start() { ApplySideVariants(); }

void TrackElement::ApplySideVariants() { ApplySideVariants(Conf::leftLaneType, Conf::rightLaneType); }

void TrackElement::ApplySideVariants(int leftLaneType, int rightLaneType) {
  auto show = [](const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
  };
  for (const auto& barrier : barriersLeft) show(barrier, leftLaneType == 2);
  for (const auto& barrier : barriersRight) show(barrier, rightLaneType == 2);
  show(bicycleTrack[0], leftLaneType == 1);
  show(bicycleTrack[1], rightLaneType == 1);
  show(destroyedTrack[0], leftLaneType == 2);
  show(destroyedTrack[1], rightLaneType == 2);
}

void TrackElement::CalculateWorldPoints() {
  for (TrackLane& lane : trackLane) lane.CalculateWorldPoints(*this);
}

Vector3 TrackElement::GetTrackPoint(int lane, int segment) {
  const TrackLane* found = LaneWithWorldPoints(lane);
  // `segment` indexes points here: a lane of n points accepts 0 to n - 1, one more value than it
  // has segments.
  if (!found || segment < 0 || segment >= static_cast<int>(found->worldPoints.size())) {
    engine::Debug::LogError("TrackElement: no point " + std::to_string(segment) + " on lane " + std::to_string(lane) +
                            " of \"" + Name() + "\"");
    return GetTransform().Position();
  }
  return found->worldPoints[static_cast<std::size_t>(segment)];
}

bool TrackElement::CanInitializeTrackLanes() const {
  return frontHelper.Get() != nullptr && backHelper.Get() != nullptr && laneCount > 0;
}

void TrackElement::InitializeTrackLanes() {
  // Both this check and the corner check come before any lane is touched, so a refused layout
  // leaves the existing lanes as they were.
  if (!CanInitializeTrackLanes()) {
    engine::Debug::LogWarning("TrackElement: \"" + Name() + "\" needs both joints and a lane count to lay lanes out");
    return;
  }
  const TerrainHelper& back = *backHelper.Get();
  const TerrainHelper& front = *frontHelper.Get();
  if (!back.topCorners[0] || !back.topCorners[1] || !front.topCorners[0] || !front.topCorners[1]) {
    engine::Debug::LogWarning("TrackElement: a joint of \"" + Name() + "\" lacks a corner; lanes not laid out");
    return;
  }
  while (static_cast<int>(trackLane.size()) > laneCount) trackLane.pop_back();
  while (static_cast<int>(trackLane.size()) < laneCount) trackLane.emplace_back();

  const engine::Transform& self = GetTransform();
  const Vector3 back0 = back.topCorners[0]->Position();
  const Vector3 back1 = back.topCorners[1]->Position();
  const Vector3 front0 = front.topCorners[0]->Position();
  const Vector3 front1 = front.topCorners[1]->Position();
  // The middle point lies on the straight line between the joints, so a fresh layout is straight
  // even when the joints face different ways.
  const Vector3 middle0 = (back0 + front0) * 0.5f;
  const Vector3 middle1 = (back1 + front1) * 0.5f;
  for (int a = 0; a < laneCount; ++a) {
    // With 5 lanes f is 0.1, 0.3, 0.5, 0.7 and 0.9, which keeps the outer lanes half a lane width
    // inside the corners.
    const float f = static_cast<float>(2 * a + 1) / static_cast<float>(2 * laneCount);
    TrackLane& lane = trackLane[static_cast<std::size_t>(a)];
    lane.points.clear();
    lane.points.push_back(self.InverseTransformPoint(Vector3::Lerp(back0, back1, f)));
    lane.points.push_back(self.InverseTransformPoint(Vector3::Lerp(middle0, middle1, f)));
    lane.points.push_back(self.InverseTransformPoint(Vector3::Lerp(front0, front1, f)));
  }
}

void TrackElement::CalculateTrackLength() {
  for (TrackLane& lane : trackLane) lane.CalculateTrackLength();
}

void TrackElement::CalculateTrackLength(LaneMeasures& measures) {
  for (TrackLane& lane : trackLane) measures.Measure(lane);
}

bool TrackElement::GetSegmentPointIntersection(Vector2 a, Vector2 b, Vector2 p, Vector2& intersection) {
  const Vector2 ab = b - a;
  if (ab.SqrMagnitude() == 0.0f) {
    intersection = a;  // a segment of no length projects everything onto its one point
    return true;
  }
  // For A (0, 0), B (4, 0) and P (1, 3), d is 4 and the squared length 16, so r = 0.25 and the
  // intersection is (1, 0).
  const float d = Vector2::Dot(p - a, ab);
  if (d < 0.0f) {
    intersection = a;
    return false;
  }
  const float r = d / ab.SqrMagnitude();
  if (r > 1.0f) {
    intersection = b;
    return false;
  }
  intersection = a + ab * r;
  return true;
}

float TrackElement::GetDistanceToSegment(Vector2 a, Vector2 b, Vector2 p) {
  Vector2 intersection;
  // The returned flag is not needed: `intersection` is set on every path, so a projection beyond
  // an end yields the distance to that end.
  GetSegmentPointIntersection(a, b, p, intersection);
  return Vector2::Distance(p, intersection);
}

}  // namespace game
