#include "src/run/track/position_on_track_element.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"
#include "src/framework/util/number_format.hpp"
#include "src/run/track/spline_interpolator.hpp"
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
}  // namespace

void PositionOnTrackElement::Start() { track = TrackManager::Instance(); }

// --- segment lookup ------------------------------------------------------------------------

int PositionOnTrackElement::GetSegmentFromProgress(int laneIndex, int targetLaneIndex, float p, float& segProgress) {
  const TrackElement* piece = currentElement.Get();
  const TrackLane* driven = LaneOf(piece, laneIndex);
  const TrackLane* target = LaneOf(piece, targetLaneIndex);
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
  std::string message = "GetsegmentFromProgress fail ";
  framework::AppendNumber(message, p);
  engine::Debug::LogError(message);
  segProgress = 0.0f;
  return -1;
}

float PositionOnTrackElement::GetTotalProgress() const {
  const TrackLane* driven = LaneOf(currentElement.Get(), lane);
  if (!driven || segment < 0 || segment >= static_cast<int>(driven->percentLimiter.size())) return progress;
  const std::vector<float>& shares = driven->percentLimiter;
  if (segment == 0) return shares[0] * segmentProgress;
  const float before = shares[static_cast<std::size_t>(segment - 1)];
  return before + (shares[static_cast<std::size_t>(segment)] - before) * segmentProgress;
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
  while (level > 0) {
    if (!currentElement) return;
    float sp = 0.0f;
    const int found = GetSegmentFromProgress(lane, lane, progress, sp);
    if (found < 0) {
      // No segment (a lane this piece lacks, or no lane data): treat it as the end of the road.
      currentElement = nullptr;
      return;
    }
    segment = found;
    segmentProgress = sp;
    const TrackLane* driven = LaneOf(currentElement.Get(), lane);
    float length = driven->segmentLength[static_cast<std::size_t>(segment)];
    float rest = oppositeTraffic ? length * segmentProgress : length * (1.0f - segmentProgress);
    if (rest == 0.0f) {
      // Exactly on a segment end: step over it without using up a level.
      if (!StepToNeighbourSegment()) {
        currentElement = nullptr;
        return;
      }
      driven = LaneOf(currentElement.Get(), lane);
      if (!driven || segment < 0 || segment >= driven->SegmentCount()) {
        currentElement = nullptr;
        return;
      }
      length = rest = driven->segmentLength[static_cast<std::size_t>(segment)];
    }
    if (distance < rest) {
      if (oppositeTraffic) {
        segmentProgress -= distance / length;
      } else {
        segmentProgress += distance / length;
      }
      progress = GetTotalProgress();
      return;
    }
    if (!StepToNeighbourSegment()) {
      currentElement = nullptr;
      return;
    }
    progress = GetTotalProgress();
    level -= 1;
    distance -= rest;
  }
}

// --- curve points --------------------------------------------------------------------------

Vector3 PositionOnTrackElement::CurvePoint(TrackElement& piece, const TrackLane& lanePoints, int laneIndex, int seg,
                                           float sp) {
  const std::vector<Vector3>& points = lanePoints.worldPoints;
  const auto at = [&points](int index) { return points[static_cast<std::size_t>(index)]; };
  const Vector3 p1 = at(seg);
  Vector3 p2 = at(seg + 1);
  Vector3 p3;
  if (static_cast<int>(points.size()) == seg + 2) {
    const TrackLane* next = nullptr;
    if (TrackElement* nextPiece = piece.Next()) next = nextPiece->LaneWithWorldPoints(laneIndex);
    if (next && next->worldPoints.size() >= 2) {
      p2 = next->worldPoints[0];
      p3 = next->worldPoints[1];
    } else {
      p3 = p2 * 2.0f - p1;
    }
  } else {
    p3 = at(seg + 2);
  }
  Vector3 p0;
  if (seg > 0) {
    p0 = at(seg - 1);
  } else {
    const TrackLane* previous = nullptr;
    if (TrackElement* previousPiece = piece.Previous()) previous = previousPiece->LaneWithWorldPoints(laneIndex);
    if (previous && previous->worldPoints.size() >= 2) {
      p0 = previous->worldPoints[previous->worldPoints.size() - 2];
    } else {
      p0 = p1 * 2.0f - p2;
    }
  }
  return SplineInterpolator::CatmullRomSpline(p0, p1, p2, p3, sp);
}

Vector3 PositionOnTrackElement::GetPosition(int laneIndex, float atProgress) {
  float sp = 0.0f;
  const int seg = GetSegmentFromProgress(laneIndex, laneIndex, atProgress, sp);
  return GetPosition(laneIndex, targetLane, seg, sp);
}

Vector3 PositionOnTrackElement::GetPosition(int laneIndex, int targetLaneIndex, int seg, float sp) {
  TrackElement* piece = currentElement.Get();
  const TrackLane* driven = piece ? piece->LaneWithWorldPoints(laneIndex) : nullptr;
  if (!driven || seg < 0 || seg + 1 >= static_cast<int>(driven->worldPoints.size())) return lastPosition;
  const Vector3 pos = CurvePoint(*piece, *driven, laneIndex, seg, sp);
  lastPosition = pos;
  if (laneIndex == targetLaneIndex) return pos;

  // A lane change is under way.
  float targetSp = 0.0f;
  const int targetSeg = GetSegmentFromProgress(laneIndex, targetLaneIndex, progress, targetSp);
  const TrackLane* target = piece->LaneWithWorldPoints(targetLaneIndex);
  if (!target || targetSeg < 0 || targetSeg + 1 >= static_cast<int>(target->worldPoints.size())) return pos;
  const Vector3 pos2 = CurvePoint(*piece, *target, targetLaneIndex, targetSeg, targetSp);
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
  if (seg < 0) return lastHeading_;
  const bool withLane = !oppositeTraffic;
  float first = sp;
  float second = sp;
  if (sp > 0.95f) {
    first = withLane ? sp - 0.05f : sp + 0.05f;
  } else {
    second = withLane ? sp + 0.05f : sp - 0.05f;
  }
  const Vector3 from = GetPosition(rotationLane, rotationLane, seg, first);
  const Vector3 to = GetPosition(rotationLane, rotationLane, seg, second);
  const Vector3 look = to - from;
  // Coincident points give no direction: keep the last heading.
  if (look.SqrMagnitude() > 0.0f) lastHeading_ = Quaternion::LookRotation(look, Vector3::Up());
  return lastHeading_;
}

Quaternion PositionOnTrackElement::GetRotation(float atProgress) {
  if (lane == targetLane) return GetRotation(atProgress, lane);
  const Quaternion driven = GetRotation(atProgress, lane);
  const Quaternion target = GetRotation(atProgress, targetLane);
  return Quaternion::Slerp(driven, target, Mathf::Clamp01(1.0f - changeLaneTime));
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
