#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/run/track/checkpoint.hpp"

namespace game {

// An edge of the checkpoint lane path, from `node0` to `node1`; `node2` is the checkpoint
// before `node0` and `direction` the authored direction of travel.
struct PathEdge {
  engine::Ref<engine::GameObject> node0;
  engine::Ref<engine::GameObject> node1;
  engine::Ref<engine::GameObject> node2;
  engine::Vector3 direction;

  PathEdge() = default;
  PathEdge(engine::GameObject* node0, engine::GameObject* node1) : node0(node0), node1(node1) {}
  PathEdge(engine::GameObject* node0, engine::GameObject* node1, engine::GameObject* node2)
      : node0(node0), node1(node1), node2(node2) {}

  // "[PathEdge] " and the three objects' names, "null" for a missing one.
  [[nodiscard]] std::string ToString() const;
};

// A second road model that steering code can follow: edges between checkpoints, each with a
// row of lane points. Distances and projections are taken in the horizontal plane (x and z);
// positions along an edge follow the Catmull-Rom curve through the lane points.
//
// A closed path (`splineClose`) wraps from its last edge to the first; an open one ends at the
// edge before the last, whose only use is to close the loop. An index outside the edges or a
// checkpoint's lanes is ignored with a log.
class TrackPath final : public engine::Component {
 public:
  std::vector<PathEdge> path;
  int laneCount = 5;
  std::string trackData;  // not read
  bool drawPaths = true;
  bool drawAllLanes = false;
  bool drawCRSpline = false;
  bool splineClose = true;
  engine::Color pathColor = engine::Color::Green();
  engine::Color pathCRSColor = engine::Color::Blue();
  engine::Color selectionColor = engine::Color::Red();
  int lastNodeCount = 0;
  engine::Ref<engine::Transform> myTransform;
  bool checkPointsReady = false;
  std::string threadSafeName;
  bool debugPoints = false;
  std::vector<engine::Vector3> segPos;

  void Awake() override { CacheSelf(); }
  void OnEnable() override { CacheSelf(); }
  // Links every edge's start checkpoint to its neighbours.
  void Start() override;

  // The lane whose line over any edge lies strictly nearest; −1 before linking or without edges.
  [[nodiscard]] int FindClosestLane(engine::Vector3 position) const;
  // The distance to the lane on the first edge ending at `nextCheckpoint`, and the horizontal
  // direction towards it; the largest float and a zero direction without such an edge.
  float DistanceFromLane(engine::Vector3 position, int laneIndex, const Checkpoint* nextCheckpoint,
                         engine::Vector3& directionToLane) const;
  static engine::Vector3 InterpolatePosition(const std::vector<engine::Vector3>& lanes, int fromIndex, int toIndex,
                                             float time);
  // The look-ahead point `followDistance` ahead of the position's projection on the (blended)
  // lane, on the curve; zero (with zero outputs) when no edge ends at `nextCheckpoint`.
  engine::Vector3 GetFollowPoint(engine::Vector3 position, int laneIndex, int targetLaneIndex, float changeTime,
                                 const Checkpoint* nextCheckpoint, float followDistance,
                                 engine::Vector3& debugIntersection, engine::Vector3& edgeDirection) const;
  // One lane further into the next turn, within the lanes; the lane itself on a straight.
  [[nodiscard]] int GetNextInnerLane(int laneIndex, const Checkpoint* nextCheckpoint) const;
  [[nodiscard]] int GetCheckpointIndex(const Checkpoint* checkpoint) const;
  [[nodiscard]] Checkpoint* GetCheckpointByName(std::string_view name) const;
  [[nodiscard]] engine::Vector3 GetPosition(int lane, int segment, float progress) const {
    return GetPosition(lane, lane, segment, progress);
  }
  // `targetLane` blends in at time 0, so it has no effect.
  [[nodiscard]] engine::Vector3 GetPosition(int lane, int targetLane, int segment, float progress) const;
  // Edges a position can drive along: all of them on a closed path, all but the last otherwise.
  [[nodiscard]] int DrivableEdgeCount() const;

 private:
  void CacheSelf();
  // The checkpoint on the object, or null.
  static Checkpoint* At(const engine::Ref<engine::GameObject>& node);
  // The lane point, or null (logged) when the checkpoint or the lane is missing.
  static const engine::Vector3* LanePoint(const Checkpoint* checkpoint, int lane);
  // The first edge ending at `checkpoint`, or −1.
  [[nodiscard]] int EdgeEndingAt(const Checkpoint* checkpoint) const;
  [[nodiscard]] const PathEdge& Following(int edge) const {
    return path[static_cast<std::size_t>(edge + 1) % path.size()];
  }
  [[nodiscard]] engine::Vector3 Blend(const engine::Ref<engine::GameObject>& node, int laneIndex, int targetLaneIndex,
                                      float changeTime) const;
};

// A cursor on a checkpoint lane path: an edge (`segment`), a parameter along it and a lane.
class PositionOnTrack final : public engine::Component {
 public:
  engine::Ref<TrackPath> path;
  float progress = 0.0f;
  int lane = 0;
  int segment = 0;

  // Moves the parameter on; whole edges passed move `segment` on, wrapping over the edges that
  // can be driven (0 when there are none).
  void IncreaseProgress(float amount);
};

}  // namespace game
