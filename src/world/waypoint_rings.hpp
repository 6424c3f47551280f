#pragma once

#include <optional>
#include <vector>

#include "engine/engine.hpp"
#include "src/world/waypoint.hpp"

namespace game {

class TerrainElement;

// The lanes of the lane-block world joined across the blocks placed so far: per lane a ring of
// `maxWaypointsCount` waypoint slots, written in the order the blocks are placed (the oldest are
// overwritten), and the questions a car asks of it. The two managers differ only in the lane
// lists they take from a block.
//
// Slots hold the waypoint objects themselves; a recycled block brings the same objects back at
// new places, so a slot can point at a waypoint that has moved with its block.
//
// Operations that meet a slot without a waypoint (a lane out of range, slot -1, or the slot
// before slot 0 before the ring's first wrap) answer -1 or no position, so callers can stop.
class WaypointRings : public engine::Component {
 public:
  int numberOfLanes = 0;
  std::vector<LaneWaypoints> waypoints;               // per lane, `maxWaypointsCount` slots
  std::vector<engine::Ref<Waypoint>> waypointsInfo;   // [lane * maxWaypointsCount + slot]
  std::vector<int> waypointIndexes;                   // per lane, the next slot to write
  int maxWaypointsCount = 100;

  void Awake() override;

  // Appends to the lane's ring; `waypointIndex` is ignored.
  void AddWaypoint(int laneIndex, int waypointIndex, Waypoint* wp);
  // The newest slot holding a waypoint at the object's position, or -1 (logged).
  [[nodiscard]] int GetWaypointIndex(const engine::GameObject& waypoint, int laneIndex) const;
  [[nodiscard]] int GetPreviousWaypointIndex(int index, int laneIndex) const;
  // The slot after `nextWaypointIndex` once the car is past 60 % of the segment ending there,
  // else `nextWaypointIndex`; -1 when either end of the segment is empty.
  [[nodiscard]] int GetNextWaypointIndex(const engine::GameObject& car, int nextWaypointIndex, int laneIndex) const;
  // 0 for an empty slot.
  [[nodiscard]] float GetMaxVelocityVehicleCanDrive(int headingWaypointIndex, int laneIndex) const;
  // The aim point `forwardDistance` ahead of the car's projection on the segment ending at
  // `nextWPIndex`, never past its end; none when either end is empty.
  [[nodiscard]] std::optional<engine::Vector3> GetTargetPosition(engine::Vector3 currentPosition, int forwardDistance,
                                                                 int nextWPIndex, int laneIndex) const;

  // Whether the slot holds a waypoint.
  [[nodiscard]] bool HasWaypoint(int slot, int laneIndex) const;
  [[nodiscard]] engine::GameObject* WaypointAt(int slot, int laneIndex) const;

 protected:
  // The block's lanes this manager joins.
  [[nodiscard]] virtual const std::vector<LaneWaypoints>& LanesOf(const TerrainElement& block) const = 0;
  virtual void RegisterInstance() = 0;
  [[nodiscard]] std::optional<engine::Vector3> Aim(engine::Vector3 currentPosition, int forwardDistance, int fromSlot,
                                                   int toSlot, int laneIndex) const;
  [[nodiscard]] bool ValidLane(int laneIndex) const;

 private:
  void OnElementPlaced(TerrainElement& block);
  mutable bool laneReported_ = false;
  bool missingReported_ = false;
};

// The traffic lanes (a block's `waypoints`), with the operations for cars driving against the
// ring order.
class WaypointManager : public WaypointRings {
 public:
  // The cached manager, else a scene search: none warns "No WaypointManager found!!!", more than
  // one warns and the first is used.
  static WaypointManager* Instance();

  // The slot 5 before `nextWaypointIndex`, wrapping; -1 when it holds no waypoint.
  [[nodiscard]] int GetNextOppositeWaypoint(int nextWaypointIndex, int laneIndex) const;
  [[nodiscard]] std::optional<engine::Vector3> GetTargetOppositePosition(engine::Vector3 currentPosition,
                                                                         int forwardDistance, int nextWPIndex,
                                                                         int prevIndex, int laneIndex) const;

 protected:
  [[nodiscard]] const std::vector<LaneWaypoints>& LanesOf(const TerrainElement& block) const override;
  void RegisterInstance() override { instance_ = this; }

 private:
  static engine::Ref<WaypointManager> instance_;
};

// The player's path (a block's `playerWaypoints`).
class PlayerWayManager : public WaypointRings {
 public:
  static PlayerWayManager* Instance();

 protected:
  [[nodiscard]] const std::vector<LaneWaypoints>& LanesOf(const TerrainElement& block) const override;
  void RegisterInstance() override { instance_ = this; }

 private:
  static engine::Ref<PlayerWayManager> instance_;
};

}  // namespace game
