#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "src/run/track/curve_span.hpp"
#include "src/run/track/track_element.hpp"

namespace game {

class TrackManager;

// A position on the chain of track pieces: the current piece, the lane driven and the lane
// being moved to, the progress along the lane on that piece (0 at its entry, 1 at its exit;
// the master value) and the segment with the progress inside it (derived from `progress`).
// It advances along the lane's curve across linked pieces, blends lane changes and gives the
// world position and heading. Base of everything that moves on the road.
//
// Not every query is pure: the four-argument `GetPosition` advances a running lane change by
// one physics step, and every curve evaluation stores `lastPosition`. Movers call
// `IncreaseDistance`, `GetPosition(lane, progress)` and `GetRotation(progress)` once per step.
class PositionOnTrackElement : public engine::Component {
 public:
  // The fields every step reads lie first, beside the component's own, where the walk over the
  // hooks fetches them ahead; those read on a lane change or a new piece come last.
  engine::Ref<TrackElement> currentElement;
  // World units per second along the lane.
  float speed = 50.0f;
  float progress = 0.0f;
  int lane = 0;
  int targetLane = 0;
  int segment = 0;
  float segmentProgress = 0.0f;
  // The player's bike: rides halfway between `lane` and `targetLane` and never completes a change.
  bool playerCar = false;
  // Moves against the lane (progress decreasing).
  bool oppositeTraffic = false;

 private:
  bool hasLastLook_ = false;
  // `lastLook_` changed since `lastHeading_` was made from a look.
  bool headingStale_ = false;

 protected:
  // Seconds left in the current lane change.
  float changeLaneTime = 0.0f;

 private:
  // The last look with a direction, once there was one: the same look (bit for bit) gives the
  // same heading again, so it is not worked out again.
  engine::Vector3 lastLook_;
  engine::Quaternion lastHeading_;

 public:
  engine::Vector3 lastPosition;
  // Seconds a lane change lasts.
  float changeLaneDuration = 0.2f;
  // Entering a new piece asks the streaming for one more piece ahead.
  bool spawnNewElement = false;

  // Takes the scene's streaming component.
  void Start() override;

  // Advances `distance` along the lane, crossing at most `level` segment ends; the rest of the
  // distance is dropped. Empties `currentElement` when the chain ends under the position.
  void IncreaseDistance(float distance, int level);

  // The world point at `progress` on `lane`, blended toward `targetLane` during a change.
  engine::Vector3 GetPosition(int lane, float progress);
  // The curve point of `lane` at (`segment`, `segProgress`); while `lane` differs from
  // `targetLane` this also advances the lane change by one physics step.
  engine::Vector3 GetPosition(int lane, int targetLane, int segment, float segProgress);
  // The heading at `progress`, blended during a lane change.
  engine::Quaternion GetRotation(float progress);
  // The heading on one lane.
  engine::Quaternion GetRotation(float progress, int rotationLane);
  // `position = GetPosition(lane, progress)`, then `rotation = GetRotation(progress)`: the same
  // answers and effects, each segment lookup and curve point the two share worked out once.
  void GetPose(engine::Vector3& position, engine::Quaternion& rotation);

  // The segment of `progress` (compared with the shares of `lane`, measured on `targetLane`),
  // or -1 with a logged error when none is found.
  int GetSegmentFromProgress(int lane, int targetLane, float progress, float& segProgress);
  // The progress that `segment` and `segmentProgress` stand for on `lane`.
  [[nodiscard]] float GetTotalProgress() const;

  // Start a lane change one lane to the left (right); false when none started.
  bool ChangeToLeftLane();
  bool ChangeToRightLane();
  // 1 when a change starts, 0 when it is done.
  [[nodiscard]] float DistanceToTargetLane() const {
    return changeLaneDuration != 0.0f ? changeLaneTime / changeLaneDuration : 0.0f;
  }

  // A point over lane 2 at `progress`, at the height `percent` of the way between the joints'
  // spawn markers. The piece needs at least three lanes.
  engine::Vector3 GetCameraPosition(float percent);

  void UpdateProgress();
  void UpdateSegmentProgress();
  void UpdateLane(int newLane);

  static float GetProgress(float min, float max, float value) { return (max - min) * value + min; }
  static float GetSegmentProgress(float min, float max, float value) { return (value - min) / (max - min); }
  static bool GetSegmentPointIntersection(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p,
                                          engine::Vector2& intersection) {
    return TrackElement::GetSegmentPointIntersection(a, b, p, intersection);
  }
  static float GetDistanceToSegment(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p) {
    return TrackElement::GetDistanceToSegment(a, b, p);
  }

 protected:
  engine::Ref<TrackManager> track;

  // False when the segment of `current` or of `target` at `progress` is blocked, or not found.
  bool CanChangeLane(int current, int target, float atProgress);

  // `IncreaseDistance` and `GetPose` with the current piece already looked up: `piece` is what
  // `currentElement` reads now. `AdvanceFrom` returns what it reads afterwards, so a mover that
  // advances and then takes its pose looks the piece up once.
  TrackElement* AdvanceFrom(TrackElement* piece, float distance, int level);
  void PoseOn(TrackElement* piece, engine::Vector3& position, engine::Quaternion& rotation);

 private:
  bool ChangeLane(int step);
  // Moves to the next (or, against the lane, previous) segment; false when the chain ends.
  bool StepToNeighbourSegment();
  // The last steps of the four-argument `GetPosition` during a lane change, given the points on
  // the driven lane (`pos`) and on the target lane (`pos2`, on segment `targetSeg`).
  engine::Vector3 StepLaneChange(engine::Vector3 pos, engine::Vector3 pos2, int targetSeg);
  // The rest of `GetRotation(progress, lane)` once the segment is known: `span` is that segment's
  // curve, `sp` the progress in it and `atSp` the curve point there.
  // Inline, defined with its only callers in the source file.
  inline engine::Quaternion HeadingOn(const CurveSpan& span, float sp, engine::Vector3 atSp);
  // The first half of `HeadingOn`: sets `lastPosition` and notes the look, leaving its rotation
  // to `LastHeading`.
  inline void NoteLook(const CurveSpan& span, float sp, engine::Vector3 atSp);
  // `lastHeading_`, made from the noted look first if that look is newer than it.
  inline engine::Quaternion LastHeading();
  // `GetRotation(progress, rotationLane)` where the lookup of `progress` on that lane may be the one
  // made for `span` (segment `seg` at `sp`, point `atSp`): if it is, the span serves again.
  engine::Quaternion HeadingReusing(float progress, int rotationLane, const CurveSpan& span, int seg, float sp,
                                    engine::Vector3 atSp);
  [[nodiscard]] float GetDistanceToNextPoint();
  static float EaseInOutCubic(float start, float end, float value);
  static float EaseInOutBack(float start, float end, float value);
};

}  // namespace game
