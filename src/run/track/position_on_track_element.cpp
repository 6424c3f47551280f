#include "src/run/track/position_on_track_element.hpp"

#include <string>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion_inline.hpp"
#include "engine/math/same_bits.hpp"
#include "src/framework/util/number_format.hpp"
#include "src/run/track/track_manager.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {
const TrackLane* LaneOf(const TrackElement* piece, int lane) {
  if (!piece || lane < 0 || lane >= static_cast<int>(piece->trackLane.size())) return nullptr;
  return &piece->trackLane[static_cast<std::size_t>(lane)];
}

// The lookup of `GetSegmentFromProgress` on `piece`, without the log: -1 (and 0) when none is found.
// Inline, like the two helpers below: every mover calls them a few times a step.
[[gnu::always_inline]] inline int SegmentOf(const TrackElement* piece, int laneIndex, int targetLaneIndex, float p,
                                            float& segProgress) {
  const TrackLane* driven = LaneOf(piece, laneIndex);
  const TrackLane* target = targetLaneIndex == laneIndex ? driven : LaneOf(piece, targetLaneIndex);
  if (driven && target && !driven->percentLimiter.empty() && !target->percentLimiter.empty()) {
    const std::vector<float>& shares = target->percentLimiter;
    if (p <= driven->percentLimiter[0]) {
      segProgress = p / shares[0];
      return 0;
    }
    for (std::size_t i = 0; i + 1 < shares.size(); ++i) {
      if (p <= shares[i + 1]) {
        segProgress = (p - shares[i]) / (shares[i + 1] - shares[i]);
        return static_cast<int>(i) + 1;
      }
    }
  }
  segProgress = 0.0f;
  return -1;
}

[[gnu::cold, gnu::noinline]] void LogSegmentLookupFailure(float p) {
  std::string message = "GetsegmentFromProgress fail ";
  framework::AppendNumber(message, p);
  engine::Debug::LogError(message);
}

// `GetTotalProgress` on the lane data `driven`; `fallback` when the segment is out of its range.
[[gnu::always_inline]] inline float TotalProgressOn(const TrackLane* driven, int segment, float segmentProgress,
                                                    float fallback) {
  if (!driven || segment < 0 || segment >= static_cast<int>(driven->percentLimiter.size())) return fallback;
  const std::vector<float>& shares = driven->percentLimiter;
  if (segment == 0) return shares[0] * segmentProgress;
  const float before = shares[static_cast<std::size_t>(segment - 1)];
  return before + (shares[static_cast<std::size_t>(segment)] - before) * segmentProgress;
}

// Lane `lane` of `piece` with its world points when segment `seg` of it has both ends, else null.
[[gnu::always_inline]] inline const TrackLane* SegmentPoints(TrackElement& piece, int lane, int seg) {
  const TrackLane* points = piece.LaneWithWorldPoints(lane);
  if (!points || seg < 0 || seg + 1 >= static_cast<int>(points->worldPoints.size())) return nullptr;
  return points;
}

}  // namespace

void PositionOnTrackElement::Start() { track = TrackManager::Instance(); }

// --- segment lookup ------------------------------------------------------------------------

int PositionOnTrackElement::GetSegmentFromProgress(int laneIndex, int targetLaneIndex, float p, float& segProgress) {
  const int found = SegmentOf(currentElement.Get(), laneIndex, targetLaneIndex, p, segProgress);
  if (found < 0) LogSegmentLookupFailure(p);
  return found;
}

float PositionOnTrackElement::GetTotalProgress() const {
  return TotalProgressOn(LaneOf(currentElement.Get(), lane), segment, segmentProgress, progress);
}

void PositionOnTrackElement::UpdateProgress() {
  float sp = 0.0f;
  segment = GetSegmentFromProgress(lane, lane, progress, sp);
  segmentProgress = sp;
}

void PositionOnTrackElement::UpdateSegmentProgress() { progress = GetTotalProgress(); }

void PositionOnTrackElement::UpdateLane(int newLane) {
  lane = newLane;
  UpdateProgress();
}

// --- advance -------------------------------------------------------------------------------

bool PositionOnTrackElement::StepToNeighbourSegment() {
  TrackElement* piece = currentElement.Get();
  if (!piece) return false;
  if (!oppositeTraffic) {
    segmentProgress = 0.0f;
    segment += 1;
    const TrackLane* driven = LaneOf(piece, lane);
    const int segments = driven ? static_cast<int>(driven->points.size()) - 1 : 0;
    if (segment >= segments) {
      segment = segments > 0 ? segment % segments : 0;
      TrackElement* next = piece->Next();
      if (!next) return false;
      currentElement = next;
      if (spawnNewElement)
        if (TrackManager* streaming = track.Get()) streaming->AddTrack(false);
    }
    return true;
  }
  segmentProgress = 1.0f;
  segment -= 1;
  if (segment < 0) {
    TrackElement* previous = piece->Previous();
    if (!previous) return false;
    currentElement = previous;
    const TrackLane* driven = LaneOf(previous, lane);
    segment = driven ? static_cast<int>(driven->points.size()) - 2 : 0;
  }
  return true;
}

void PositionOnTrackElement::IncreaseDistance(float distance, int level) {
  AdvanceFrom(currentElement.Get(), distance, level);
}

// Between the look-ups of the piece below nothing destroys objects or assigns `currentElement`
// except the steps to a neighbour, after which the piece is looked up again.
TrackElement* PositionOnTrackElement::AdvanceFrom(TrackElement* piece, float distance, int level) {
  while (level > 0) {
    if (!piece) return nullptr;
    float sp = 0.0f;
    const int found = SegmentOf(piece, lane, lane, progress, sp);
    if (found < 0) {
      LogSegmentLookupFailure(progress);
      // No segment (a lane this piece lacks, or no lane data): treat it as the end of the road.
      currentElement = nullptr;
      return nullptr;
    }
    segment = found;
    segmentProgress = sp;
    const TrackLane* driven = LaneOf(piece, lane);
    float length = driven->segmentLength[static_cast<std::size_t>(segment)];
    float rest = oppositeTraffic ? length * segmentProgress : length * (1.0f - segmentProgress);
    if (rest == 0.0f) {
      // Exactly on a segment end: step over it without using up a level.
      if (!StepToNeighbourSegment()) {
        currentElement = nullptr;
        return nullptr;
      }
      piece = currentElement.Get();
      driven = LaneOf(piece, lane);
      if (!driven || segment < 0 || segment >= driven->SegmentCount()) {
        currentElement = nullptr;
        return nullptr;
      }
      length = rest = driven->segmentLength[static_cast<std::size_t>(segment)];
    }
    if (distance < rest) {
      if (oppositeTraffic) {
        segmentProgress -= distance / length;
      } else {
        segmentProgress += distance / length;
      }
      // `driven` is still the lane of `currentElement`: nothing above changed piece or lane.
      progress = TotalProgressOn(driven, segment, segmentProgress, progress);
      return piece;
    }
    if (!StepToNeighbourSegment()) {
      currentElement = nullptr;
      return nullptr;
    }
    piece = currentElement.Get();
    progress = TotalProgressOn(LaneOf(piece, lane), segment, segmentProgress, progress);
    level -= 1;
    distance -= rest;
  }
  return piece;
}

// --- curve points --------------------------------------------------------------------------

Vector3 PositionOnTrackElement::GetPosition(int laneIndex, float atProgress) {
  float sp = 0.0f;
  const int seg = GetSegmentFromProgress(laneIndex, laneIndex, atProgress, sp);
  return GetPosition(laneIndex, targetLane, seg, sp);
}

Vector3 PositionOnTrackElement::GetPosition(int laneIndex, int targetLaneIndex, int seg, float sp) {
  TrackElement* piece = currentElement.Get();
  const TrackLane* driven = piece ? SegmentPoints(*piece, laneIndex, seg) : nullptr;
  if (!driven) return lastPosition;
  const Vector3 pos = CurveSpan::Of(*piece, *driven, laneIndex, seg).At(sp);
  lastPosition = pos;
  if (laneIndex == targetLaneIndex) return pos;

  // A lane change is under way.
  float targetSp = 0.0f;
  const int targetSeg = GetSegmentFromProgress(laneIndex, targetLaneIndex, progress, targetSp);
  const TrackLane* target = SegmentPoints(*piece, targetLaneIndex, targetSeg);
  if (!target) return pos;
  return StepLaneChange(pos, CurveSpan::Of(*piece, *target, targetLaneIndex, targetSeg).At(targetSp), targetSeg);
}

Vector3 PositionOnTrackElement::StepLaneChange(Vector3 pos, Vector3 pos2, int targetSeg) {
  changeLaneTime -= engine::Time::FixedDeltaTime();
  if (playerCar) {
    changeLaneTime = 0.0f;
    return (pos + pos2) * 0.5f;
  }
  if (changeLaneTime <= 0.0f) {
    changeLaneTime = 0.0f;
    lane = targetLane;
    segment = targetSeg;
    lastPosition = pos2;
  }
  const float t = changeLaneDuration > 0.0f ? changeLaneTime / changeLaneDuration : 0.0f;
  return {EaseInOutCubic(pos2.x, pos.x, t), EaseInOutCubic(pos2.y, pos.y, t), EaseInOutCubic(pos2.z, pos.z, t)};
}

// --- heading -------------------------------------------------------------------------------

Quaternion PositionOnTrackElement::GetRotation(float atProgress, int rotationLane) {
  float sp = 0.0f;
  const int seg = GetSegmentFromProgress(rotationLane, rotationLane, atProgress, sp);
  if (seg < 0) return LastHeading();
  TrackElement* piece = currentElement.Get();
  const TrackLane* points = piece ? SegmentPoints(*piece, rotationLane, seg) : nullptr;
  // Without the segment's points both looked-at points read `lastPosition`: no direction.
  if (!points) return LastHeading();
  const CurveSpan span = CurveSpan::Of(*piece, *points, rotationLane, seg);
  return HeadingOn(span, sp, span.At(sp));
}

[[gnu::always_inline]] inline Quaternion PositionOnTrackElement::HeadingOn(const CurveSpan& span, float sp,
                                                                           Vector3 atSp) {
  NoteLook(span, sp, atSp);
  return LastHeading();
}

[[gnu::always_inline]] inline void PositionOnTrackElement::NoteLook(const CurveSpan& span, float sp, Vector3 atSp) {
  // The look runs from the point at `sp` to one 0.05 further along, or past 0.95 from one 0.05
  // back to it. Both are points of the same segment: one span serves both.
  const bool withLane = !oppositeTraffic;
  Vector3 from = atSp;
  Vector3 to = atSp;
  if (sp > 0.95f) {
    from = span.At(withLane ? sp - 0.05f : sp + 0.05f);
  } else {
    to = span.At(withLane ? sp + 0.05f : sp - 0.05f);
  }
  lastPosition = to;
  const Vector3 look = to - from;
  // Coincident points give no direction: keep the last heading.
  if (look.SqrMagnitude() > 0.0f && !(hasLastLook_ && engine::SameBits(look, lastLook_))) {
    lastLook_ = look;
    hasLastLook_ = true;
    headingStale_ = true;
  }
}

[[gnu::always_inline]] inline Quaternion PositionOnTrackElement::LastHeading() {
  // The rotation depends on the look alone, so making it when it is first read gives what making
  // it when the look was noted would have.
  if (headingStale_) {
    // Made inline and handed back as made: a rotation passed back through a call, or read back
    // from `lastHeading_` right after its halves were stored, waits for the stores to land.
    const Quaternion heading = engine::LookRotationInline(lastLook_, Vector3::Up());
    lastHeading_ = heading;
    headingStale_ = false;
    return heading;
  }
  return lastHeading_;
}

Quaternion PositionOnTrackElement::HeadingReusing(float atProgress, int rotationLane, const CurveSpan& span, int seg,
                                                  float sp, Vector3 atSp) {
  float ownSp = 0.0f;
  const int ownSeg = SegmentOf(currentElement.Get(), rotationLane, rotationLane, atProgress, ownSp);
  if (ownSeg == seg && engine::SameBits(ownSp, sp)) return HeadingOn(span, sp, atSp);
  return GetRotation(atProgress, rotationLane);
}

Quaternion PositionOnTrackElement::GetRotation(float atProgress) {
  if (lane == targetLane) return GetRotation(atProgress, lane);
  const Quaternion driven = GetRotation(atProgress, lane);
  const Quaternion target = GetRotation(atProgress, targetLane);
  return Quaternion::Slerp(driven, target, Mathf::Clamp01(1.0f - changeLaneTime));
}

void PositionOnTrackElement::GetPose(Vector3& position, Quaternion& rotation) {
  PoseOn(currentElement.Get(), position, rotation);
}

void PositionOnTrackElement::PoseOn(TrackElement* piece, Vector3& position, Quaternion& rotation) {
  // The lookups and curve points below are those `GetPosition(lane, progress)` and then
  // `GetRotation(progress)` make, with the same arguments on the same piece; nothing between
  // them changes a piece, its links or its lanes, so each is worked out once. Anything off the
  // usual paths (no piece, no segment, a lane without points) takes the two calls themselves.
  const auto separately = [&] {
    position = GetPosition(lane, progress);
    rotation = GetRotation(progress);
  };
  float sp = 0.0f;
  const int seg = SegmentOf(piece, lane, lane, progress, sp);
  const TrackLane* driven = piece ? SegmentPoints(*piece, lane, seg) : nullptr;
  if (!driven) return separately();
  const int drivenLane = lane;
  const CurveSpan span = CurveSpan::Of(*piece, *driven, drivenLane, seg);
  const Vector3 pos = span.At(sp);
  if (drivenLane == targetLane) {
    position = pos;
    lastPosition = pos;
    rotation = HeadingOn(span, sp, pos);
    return;
  }

  // A lane change is under way.
  float targetSp = 0.0f;
  const int targetSeg = SegmentOf(piece, drivenLane, targetLane, progress, targetSp);
  const TrackLane* target = SegmentPoints(*piece, targetLane, targetSeg);
  if (!target) return separately();
  const int changeTo = targetLane;
  const CurveSpan targetSpan = CurveSpan::Of(*piece, *target, changeTo, targetSeg);
  const Vector3 pos2 = targetSpan.At(targetSp);
  lastPosition = pos;
  position = StepLaneChange(pos, pos2, targetSeg);
  if (lane == targetLane) {
    // The change completed: the heading is the target lane's alone.
    rotation = HeadingReusing(progress, changeTo, targetSpan, targetSeg, targetSp, pos2);
    return;
  }
  // The driven lane's lookup is the one made above (same lane, same progress).
  if (Mathf::Clamp01(1.0f - changeLaneTime) == 1.0f) {
    // Slerp at 1 returns the target heading as given (the player's bike, whose change never
    // ends, always takes this path): the driven heading is only noted, for the target heading
    // to fall back on when its own look gives no direction.
    NoteLook(span, sp, pos);
    rotation = HeadingReusing(progress, changeTo, targetSpan, targetSeg, targetSp, pos2);
    return;
  }
  const Quaternion drivenHeading = HeadingOn(span, sp, pos);
  const Quaternion targetHeading = HeadingReusing(progress, changeTo, targetSpan, targetSeg, targetSp, pos2);
  rotation = Quaternion::Slerp(drivenHeading, targetHeading, Mathf::Clamp01(1.0f - changeLaneTime));
}

// --- lane changes --------------------------------------------------------------------------

bool PositionOnTrackElement::ChangeToLeftLane() { return ChangeLane(-1); }

bool PositionOnTrackElement::ChangeToRightLane() { return ChangeLane(+1); }

bool PositionOnTrackElement::ChangeLane(int step) {
  const TrackElement* piece = currentElement.Get();
  if (!piece) return false;
  const int t = Mathf::Clamp(targetLane + step, 0, piece->laneCount - 1);
  if (t == targetLane) return false;
  if (!CanChangeLane(lane, t, progress)) return false;
  changeLaneTime = t == lane ? changeLaneDuration - changeLaneTime : changeLaneDuration;
  lane = targetLane;
  targetLane = t;
  return true;
}

bool PositionOnTrackElement::CanChangeLane(int current, int target, float atProgress) {
  const TrackElement* piece = currentElement.Get();
  float sp = 0.0f;
  const int currentSeg = GetSegmentFromProgress(current, current, atProgress, sp);
  const int targetSeg = GetSegmentFromProgress(target, target, atProgress, sp);
  if (currentSeg < 0 || targetSeg < 0) return false;
  const TrackLane* currentLane = LaneOf(piece, current);
  const TrackLane* targetLaneData = LaneOf(piece, target);
  const auto isBlocked = [](const TrackLane& data, int seg) {
    return seg < static_cast<int>(data.blocked.size()) && data.blocked[static_cast<std::size_t>(seg)];
  };
  return !isBlocked(*currentLane, currentSeg) && !isBlocked(*targetLaneData, targetSeg);
}

// --- camera point --------------------------------------------------------------------------

Vector3 PositionOnTrackElement::GetCameraPosition(float percent) {
  constexpr int kCameraLane = 2;
  TrackElement* piece = currentElement.Get();
  if (!piece || static_cast<int>(piece->trackLane.size()) <= kCameraLane) {
    engine::Debug::LogWarning("PositionOnTrackElement: the camera point needs a piece with three lanes");
    return lastPosition;
  }
  float sp = 0.0f;
  const int seg = GetSegmentFromProgress(kCameraLane, kCameraLane, progress, sp);
  const Vector3 curve = GetPosition(kCameraLane, kCameraLane, seg, sp);
  const TerrainHelper* back = piece->backHelper.Get();
  const TerrainHelper* front = piece->frontHelper.Get();
  const engine::Transform* backSpawn = back ? back->spawnTransform.Get() : nullptr;
  const engine::Transform* frontSpawn = front ? front->spawnTransform.Get() : nullptr;
  if (!backSpawn || !frontSpawn) return curve;
  const float height = Mathf::Lerp(backSpawn->Position().y, frontSpawn->Position().y, percent);
  return {curve.x, height, curve.z};
}

// --- helpers -------------------------------------------------------------------------------

float PositionOnTrackElement::GetDistanceToNextPoint() {
  TrackElement* piece = currentElement.Get();
  const TrackLane* driven = piece ? piece->LaneWithWorldPoints(lane) : nullptr;
  if (!driven || segment + 1 >= static_cast<int>(driven->worldPoints.size()) || segment + 1 < 0) return 0.0f;
  return Vector3::Distance(lastPosition, driven->worldPoints[static_cast<std::size_t>(segment + 1)]);
}

float PositionOnTrackElement::EaseInOutCubic(float start, float end, float value) {
  value /= 0.5f;
  end -= start;
  if (value < 1.0f) return end * 0.5f * value * value * value + start;
  value -= 2.0f;
  return end * 0.5f * (value * value * value + 2.0f) + start;
}

float PositionOnTrackElement::EaseInOutBack(float start, float end, float value) {
  float s = 1.70158f;
  end -= start;
  value /= 0.5f;
  if (value < 1.0f) {
    s *= 1.525f;
    return end * 0.5f * (value * value * ((s + 1.0f) * value - s)) + start;
  }
  value -= 2.0f;
  s *= 1.525f;
  return end * 0.5f * (value * value * ((s + 1.0f) * value + s) + 2.0f) + start;
}

}  // namespace game
