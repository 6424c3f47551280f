/*
 * Joins the lanes of placed blocks into fixed-size rings and answers which slot a car heads for,
 * where it should aim and how fast it may go. Awake sizes the storage before it subscribes to
 * block placement, so the handler has slots to write to. AddWaypoint keeps the object ring and the
 * info array in step, and the queries share its slot numbers. Positions are read from the objects
 * at the moment of the question, not stored.
 */
#include "src/world/waypoint_rings.hpp"

#include <string>

#include "src/foundation/util/cached_instance.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/terrain_manager.hpp"

namespace game {

namespace {

constexpr int kDefaultRingSize = 100;
constexpr float kAdvanceShare = 0.6f;
// Compared with a squared distance, so it stands for 0.00001 units.
constexpr float kSamePlace = 1e-10f;
constexpr int kTurnBackSlots = 5;

// Leaves height out, so a slope does not change how far along a segment a car counts as being.
float GroundDot(engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.z * b.z; }

}  // namespace

engine::Ref<WaypointManager> WaypointManager::instance_;
engine::Ref<PlayerWayManager> PlayerWayManager::instance_;

void WaypointRings::Awake() {
  // Both counts are made usable before the casts below: a negative one would become a huge size,
  // and a ring size of 0 would be a zero divisor in AddWaypoint's wrap.
  if (maxWaypointsCount <= 0) {
    engine::Debug::LogError("WaypointRings: ring size " + std::to_string(maxWaypointsCount) +
                            " is not positive; using " + std::to_string(kDefaultRingSize));
    maxWaypointsCount = kDefaultRingSize;
  }
  if (numberOfLanes < 0) numberOfLanes = 0;
  const auto lanes = static_cast<std::size_t>(numberOfLanes);
  const auto slots = static_cast<std::size_t>(maxWaypointsCount);
  // With 3 lanes of 100 slots this expects 3 lists and 300 infos. Other sizes discard the contents
  // and restart each lane at slot 0; matching sizes keep what is there.
  if (waypoints.size() != lanes || waypointsInfo.size() != lanes * slots) {
    waypointIndexes.assign(lanes, 0);
    waypoints.assign(lanes, LaneWaypoints{});
    for (LaneWaypoints& lane : waypoints) lane.waypoints.resize(slots);
    waypointsInfo.assign(lanes * slots, engine::Ref<Waypoint>{});
  }
  RegisterInstance();
  if (TerrainManager* road = TerrainManager::Instance())
    road->ElementPlaced.Add(this, &WaypointRings::OnElementPlaced);
  else
    engine::Debug::LogError(GetGameObject().Name() + ": no TerrainManager in the scene; its lanes stay empty");
}

void WaypointRings::OnElementPlaced(TerrainElement& block) {
  const std::vector<LaneWaypoints>& lanes = LanesOf(block);
  // Reported once per manager. The loop below stops at the smaller count, so a block with too few
  // lanes still extends the lanes it has and leaves the rest as they were.
  if (static_cast<int>(lanes.size()) < numberOfLanes && !missingReported_) {
    engine::Debug::LogError(GetGameObject().Name() + ": block " + block.GetGameObject().Name() + " has " +
                            std::to_string(lanes.size()) + " lanes, fewer than " + std::to_string(numberOfLanes));
    missingReported_ = true;
  }
  for (int lane = 0; lane < numberOfLanes && lane < static_cast<int>(lanes.size()); ++lane)
    for (const engine::Ref<engine::GameObject>& point : lanes[static_cast<std::size_t>(lane)].waypoints)
      if (engine::GameObject* object = point.Get()) AddWaypoint(lane, 0, object->GetComponent<Waypoint>());
}

bool WaypointRings::ValidLane(int laneIndex) const {
  if (laneIndex >= 0 && laneIndex < numberOfLanes) return true;
  if (!laneReported_)
    engine::Debug::LogError(GetGameObject().Name() + ": lane " + std::to_string(laneIndex) + " does not exist (" +
                            std::to_string(numberOfLanes) + " lanes)");
  laneReported_ = true;
  return false;
}

// A null waypoint or a bad lane leaves the ring unmoved. With 100 slots, lane 2 slot 5 has its
// info at index 205, and after slot 99 the next write goes to slot 0, over the oldest entry.
void WaypointRings::AddWaypoint(int laneIndex, int, Waypoint* wp) {
  if (!wp || !ValidLane(laneIndex)) return;
  const auto lane = static_cast<std::size_t>(laneIndex);
  const int slot = waypointIndexes[lane];
  waypoints[lane][slot] = &wp->GetGameObject();
  waypointsInfo[lane * static_cast<std::size_t>(maxWaypointsCount) + static_cast<std::size_t>(slot)] = wp;
  waypointIndexes[lane] = (slot + 1) % maxWaypointsCount;
}

// The range checks must come before the lookup, because indexing a lane does no checking of its
// own.
bool WaypointRings::HasWaypoint(int slot, int laneIndex) const {
  return laneIndex >= 0 && laneIndex < numberOfLanes && slot >= 0 && slot < maxWaypointsCount &&
         waypoints[static_cast<std::size_t>(laneIndex)][slot].Get() != nullptr;
}

engine::GameObject* WaypointRings::WaypointAt(int slot, int laneIndex) const {
  return HasWaypoint(slot, laneIndex) ? waypoints[static_cast<std::size_t>(laneIndex)][slot].Get() : nullptr;
}

// The slot before 0 is the last one, 99 in a ring of 100. Any negative index gives that slot as
// well.
int WaypointRings::GetPreviousWaypointIndex(int index, int) const {
  return index - 1 < 0 ? maxWaypointsCount - 1 : index - 1;
}

// Walks backward from the slot written last, so when the same object sits in two slots the newer
// one wins. With 7 as the next slot to write, it tries 6 down to 0, then 99 down to 7. Matching is
// by position, not by identity, and a bad lane goes straight to the error with nothing searched.
int WaypointRings::GetWaypointIndex(const engine::GameObject& waypoint, int laneIndex) const {
  int searched = 0;
  if (ValidLane(laneIndex)) {
    const engine::Vector3 target = waypoint.GetTransform().Position();
    int slot = waypointIndexes[static_cast<std::size_t>(laneIndex)];
    for (; searched < maxWaypointsCount; ++searched) {
      slot = GetPreviousWaypointIndex(slot, laneIndex);
      const engine::GameObject* held = WaypointAt(slot, laneIndex);
      if (held && (held->GetTransform().Position() - target).SqrMagnitude() < kSamePlace) return slot;
    }
  }
  engine::Debug::Log("xxx end: " + std::to_string(searched));
  engine::Debug::LogError(
      "[ERROR] SHOULDN'T GET HERE - ONLY PAIN AND SUFFER WAITS HERE FOR YOU!!!\nwaypoint index was NOT found");
  return -1;
}

// Projects the car onto the segment and moves on by at most one slot per call. On a segment from z
// 0 to z 10, a car at z 7 gives 70 / 100 = 0.7 and advances, while one at z 5 stays. A car still
// before the start has a negative share and stays too.
int WaypointRings::GetNextWaypointIndex(const engine::GameObject& car, int nextWaypointIndex, int laneIndex) const {
  const int previous = GetPreviousWaypointIndex(nextWaypointIndex, laneIndex);
  const engine::GameObject* from = WaypointAt(previous, laneIndex);
  const engine::GameObject* to = WaypointAt(nextWaypointIndex, laneIndex);
  if (!from || !to) return -1;
  const engine::Vector3 a = from->GetTransform().Position();
  const engine::Vector3 d = to->GetTransform().Position() - a;
  const float length = GroundDot(d, d);
  // A segment without length is passed at once.
  const float t = length > 0.0f ? GroundDot(car.GetTransform().Position() - a, d) / length : 1.0f;
  return t > kAdvanceShare ? (nextWaypointIndex + 1) % maxWaypointsCount : nextWaypointIndex;
}

float WaypointRings::GetMaxVelocityVehicleCanDrive(int headingWaypointIndex, int laneIndex) const {
  if (!HasWaypoint(headingWaypointIndex, laneIndex)) return 0.0f;
  const Waypoint* info = waypointsInfo[static_cast<std::size_t>(laneIndex) * static_cast<std::size_t>(maxWaypointsCount) +
                                       static_cast<std::size_t>(headingWaypointIndex)]
                             .Get();
  return info ? info->speed : 0.0f;
}

std::optional<engine::Vector3> WaypointRings::GetTargetPosition(engine::Vector3 currentPosition, int forwardDistance,
                                                                int nextWPIndex, int laneIndex) const {
  return Aim(currentPosition, forwardDistance, GetPreviousWaypointIndex(nextWPIndex, laneIndex), nextWPIndex, laneIndex);
}

// Projects the position onto the segment, holds it between the two ends, then steps forward along
// it. From z 0 to z 10 with the car at z 4, a distance of 3 aims at z 7; a distance of 8 would
// reach z 12, so the end waypoint is returned instead.
std::optional<engine::Vector3> WaypointRings::Aim(engine::Vector3 p, int forwardDistance, int fromSlot, int toSlot,
                                                  int laneIndex) const {
  const engine::GameObject* from = WaypointAt(fromSlot, laneIndex);
  const engine::GameObject* to = WaypointAt(toSlot, laneIndex);
  if (!from || !to) return std::nullopt;
  const engine::Vector3 a = from->GetTransform().Position();
  const engine::Vector3 b = to->GetTransform().Position();
  const engine::Vector3 d = b - a;
  const float length = GroundDot(d, d);
  // `length` is the squared ground length, so this quotient is a share from 0 at the start to 1 at
  // the end. A segment without length counts as its start, which avoids dividing by zero.
  const float t = length > 0.0f ? GroundDot(p - a, d) / length : 0.0f;
  engine::Vector3 projected;
  if (t < 0.0f) {
    projected = {a.x, 0.0f, a.z};
  } else if (t > 1.0f) {
    projected = {b.x, 0.0f, b.z};
  } else {
    projected = {a.x + d.x * t, 0.0f, a.z + d.z * t};
  }
  const engine::Vector3 target = projected + d.Normalized() * static_cast<float>(forwardDistance);
  const engine::Vector3 reach = target - a;
  // Both sides are squared distances from the start, so no square root is needed.
  if (GroundDot(reach, reach) > length) return b;
  return target;
}

WaypointManager* WaypointManager::Instance() {
  if (WaypointManager* cached = CachedOnly(instance_)) return cached;
  if (!engine::Engine::CurrentOrNull()) return nullptr;
  const std::vector<WaypointManager*> found = engine::FindObjectsOfType<WaypointManager>();
  if (found.empty()) {
    engine::Debug::LogWarning("No WaypointManager found!!!");
    return nullptr;
  }
  if (found.size() > 1) engine::Debug::LogWarning("More than one WaypointManager found!!! - there should be only one");
  // Stored for later calls. A search that finds none stores nothing, so the next call searches and
  // warns again.
  instance_ = found.front();
  return found.front();
}

int WaypointManager::GetNextOppositeWaypoint(int nextWaypointIndex, int laneIndex) const {
  int slot = nextWaypointIndex - kTurnBackSlots;
  if (slot < 0) slot += maxWaypointsCount;
  // Matters for rings shorter than the step back. With 100 slots, index 2 gives -3 and then 97
  // above; with 3 slots, index 0 gives -5, then -2, and this line brings it to 1.
  if (slot < 0) slot = ((slot % maxWaypointsCount) + maxWaypointsCount) % maxWaypointsCount;
  return HasWaypoint(slot, laneIndex) ? slot : -1;
}

std::optional<engine::Vector3> WaypointManager::GetTargetOppositePosition(engine::Vector3 currentPosition,
                                                                          int forwardDistance, int nextWPIndex,
                                                                          int prevIndex, int laneIndex) const {
  // The caller names the start slot, since against the ring order the segment does not begin at
  // the slot before its end.
  return Aim(currentPosition, forwardDistance, prevIndex, nextWPIndex, laneIndex);
}

const std::vector<LaneWaypoints>& WaypointManager::LanesOf(const TerrainElement& block) const { return block.waypoints; }

PlayerWayManager* PlayerWayManager::Instance() { return CachedInstance(instance_); }

const std::vector<LaneWaypoints>& PlayerWayManager::LanesOf(const TerrainElement& block) const {
  return block.playerWaypoints;
}

}  // namespace game
