#pragma once

#include <array>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "src/run/track/terrain_helper.hpp"
#include "src/run/track/track_lane.hpp"

namespace game {

class LaneMeasures;

// One authored stretch of road, made from a template: `laneCount` parallel lanes between the
// joint at its entry (`backHelper`) and the joint at its exit (`frontHelper`). The streaming
// links pieces into a chain through `Previous` and `Next`; everything that moves on the road
// follows their lanes.
//
// Lane a lies at (2a + 1) / (2 laneCount) of the way from corner [0] to corner [1]; a lower
// index is further left.
class TrackElement : public engine::Component {
  // First, beside the component's own fields: a coin on the piece reads it every physics step.
  bool switchedOn_ = false;

 public:
  using PieceList = std::vector<engine::Ref<TrackElement>>;

  std::vector<engine::Ref<engine::GameObject>> barriersLeft;
  std::vector<engine::Ref<engine::GameObject>> barriersRight;
  std::vector<engine::Ref<engine::GameObject>> additionalLeft;
  std::vector<engine::Ref<engine::GameObject>> additionalRight;
  // [0] left edge, [1] right edge.
  std::array<engine::Ref<engine::GameObject>, 2> bicycleTrack;
  std::array<engine::Ref<engine::GameObject>, 2> destroyedTrack;
  engine::Ref<TerrainHelper> frontHelper;
  engine::Ref<TerrainHelper> backHelper;
  int laneCount = 5;
  std::vector<TrackLane> trackLane;
  bool transitionBasedOnSegmentProgress = false;
  bool drawLanes = false;
  engine::Color laneColor = engine::Color::White();
  engine::Color blockedLaneColor = engine::Color::Red();
  // The pool this piece returns to when recycled; set by the streaming.
  PieceList* defaultAvailableElementsList = nullptr;
  // Set by the traffic once it has populated the piece; cleared by each placement.
  bool enemiesSpawned = false;
  // Set by the streaming on the one piece that carries the police car; never cleared.
  bool police = false;

  [[nodiscard]] TrackElement* Previous() const { return previous_.Get(); }
  void SetPrevious(TrackElement* piece) { previous_ = piece; }
  [[nodiscard]] TrackElement* Next() const { return next_.Get(); }
  void SetNext(TrackElement* piece) { next_ = piece; }

  void Start() override;
  void OnEnable() override { switchedOn_ = true; }
  void OnDisable() override { switchedOn_ = false; }

  // True from the component's OnEnable to its OnDisable. The engine switches the components of an
  // object off as it stops being active in the hierarchy, so while this holds the piece's object
  // is active, and asking needs no look at the object. False tells nothing more (the component
  // may have been switched off on its own): the object then has to be asked.
  [[nodiscard]] bool SwitchedOn() const { return switchedOn_; }

  // Shows the side objects that the tuning's side-lane types ask for (1: bicycle tracks,
  // 2: barriers and broken edges; any other value hides all three on that side).
  void ApplySideVariants();
  void ApplySideVariants(int leftLaneType, int rightLaneType);

  // Rebuilds the world points of every lane from the piece's current pose.
  void CalculateWorldPoints();
  // World point `segment` of lane `lane`, building the world points first if never built.
  // Both indices must be in range.
  [[nodiscard]] engine::Vector3 GetTrackPoint(int lane, int segment);
  // Lane `lane` with its world points built, or null when the piece has no such lane. Inline:
  // movers ask for it several times a step.
  [[nodiscard]] const TrackLane* LaneWithWorldPoints(int lane) {
    if (lane < 0 || lane >= static_cast<int>(trackLane.size())) return nullptr;
    TrackLane& found = trackLane[static_cast<std::size_t>(lane)];
    if (found.worldPoints.size() != found.points.size()) found.CalculateWorldPoints(*this);
    return &found;
  }

  // Authoring: lays `laneCount` three-point lanes out between the joints' corners.
  [[nodiscard]] bool CanInitializeTrackLanes() const;
  void InitializeTrackLanes();
  // Authoring: measures every lane.
  void CalculateTrackLength();
  // The same, taking the measures of lanes `measures` has already measured.
  void CalculateTrackLength(LaneMeasures& measures);

  // Projection of P onto the segment AB in the plane: false (with the nearer end as
  // intersection) when the projection falls outside the segment.
  static bool GetSegmentPointIntersection(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p,
                                          engine::Vector2& intersection);
  static float GetDistanceToSegment(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p);

 private:
  engine::Ref<TrackElement> previous_;
  engine::Ref<TrackElement> next_;
};

}  // namespace game
