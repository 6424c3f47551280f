#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"

namespace game {

class EnemyCarControler;

// One of a traffic car's two drive-control triggers, on the layer "EnemyDriveControl":
// - FrontBack, ahead of the car: while it overlaps another car's FrontBack trigger, every physics
//   step, the two cars exchange speed so that the faster rear car does not run into the front one;
// - LeftRight, beside the car: keeps the list of the other cars' LeftRight triggers now beside
//   it, which the lane-change decision reads.
// A trigger is added as the kind of its direction (EnemyCarFrontDriveControl or
// EnemyCarSideDriveControl), which hears only the contacts that direction acts on: a FrontBack
// trigger acts on none of its enters and exits, a LeftRight one on none of its stays, and a hook
// not heard is not delivered at all (most stays are of a front trigger and a side one).
class EnemyCarTriggerDriveControl : public engine::Component {
 public:
  enum class Direction { FrontBack = 0, LeftRight = 1 };
  static constexpr std::size_t kNeighbourCapacity = 8;

  void Awake() override;
  // What the hooks of the two kinds do: each acts only for its direction.
  void Entered(engine::Collider& other);
  void Stayed(engine::Collider& other);
  void Exited(engine::Collider& other);

  // Called by name on every placing of the car.
  void InitializeVehicle() { ClearList(); }
  void ClearList() { listEnemiesInNeighbornhood.clear(); }
  // Drops the first listed trigger whose object is off (or gone).
  void RemoveFromListInactiveCars();
  void HandleeventEnemyVehicleDisabled(EnemyCarControler& obj);

  // Settings.
  engine::Ref<EnemyCarControler> enemyCarControler;
  Direction direction = Direction::FrontBack;
  // The LeftRight triggers of other cars beside this one.
  std::vector<engine::Ref<EnemyCarTriggerDriveControl>> listEnemiesInNeighbornhood;

 private:
  // The other collider's drive-control trigger when it has this trigger's direction and the own
  // car is on the road; else null.
  [[nodiscard]] EnemyCarTriggerDriveControl* Matching(const engine::Collider& other) const;
  // The same for the own car already looked up.
  [[nodiscard]] EnemyCarTriggerDriveControl* Matching(const EnemyCarControler* own, const engine::Collider& other) const;
};

// The FrontBack kind: hears stays only.
class EnemyCarFrontDriveControl final : public EnemyCarTriggerDriveControl {
 public:
  void OnTriggerStay(engine::Collider& other) override { Stayed(other); }
};

// The LeftRight kind: hears enters and exits only.
class EnemyCarSideDriveControl final : public EnemyCarTriggerDriveControl {
 public:
  void OnTriggerEnter(engine::Collider& other) override { Entered(other); }
  void OnTriggerExit(engine::Collider& other) override { Exited(other); }
};

}  // namespace game
