#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"

namespace game {

class EnemyCarControler;
class ModelTilt;
class PlayerVehicleController;

// What a contact between the player's bike and the world does during a run:
// - a side barrier shakes the model and holds the shift away from it (no life lost);
// - a crash barrier, a traffic car or the police car costs a life, sets the speed to 50 and
//   restarts the bike 1 s later; at most one crash registers per second;
// - on the last life a car crash ends the run at once, a crash barrier hands over to the screens'
//   continue offer (`GuiController::ShowVideoBoard`).
// A crash is ignored once the run is over, while the bike is already crashed, and (crash
// barriers as cars) after the level is completed.
//
// It also keeps the contacts made while the bike is invincible; the end of invincibility waits
// until the list is empty. Colliders that are switched off or destroyed leave the list when it is
// polled, so a contact that never sends its exit cannot keep the bike invincible for ever.
class CollisionService : public engine::Component {
 public:
  static constexpr float kCrashSpeed = 50.0f;
  static constexpr float kCrashCooldown = 1.0f;  // seconds of game time
  static constexpr float kLightCrashSpeedDifference = 30.0f;

  static CollisionService* Instance();

  void Awake() override;

  // A contact given by its layer: the two barrier layers.
  void RegisterCollision(int layer);
  // A car crash; `collisionVehicle` is null for the police car.
  void RegisterCollision(int layer, EnemyCarControler* collisionVehicle);
  // Start (true) or end (false) of a side-barrier contact.
  void BarrierCollision(bool active, engine::Collider& barrier);
  // Restarts the bike after a crash.
  void Restart();

  void AddColliderToList(engine::Collider& col);
  void RemoveColliderFromList(engine::Collider& col);
  void ClearList() { listColliders_.clear(); }
  // True while a contact made while invincible goes on; drops colliders that are gone or off.
  bool IsListNotEmpty();
  [[nodiscard]] std::size_t ListSize() const { return listColliders_.size(); }

  float lastCollisionTime = 0.0f;
  engine::Ref<EnemyCarControler> lastCollisionVehicle;
  engine::Ref<engine::Collider> actualBarrier;
  bool forceShiftReset = false;
  bool registerCollisions = true;

 private:
  // True when a crash may register now (run on, bike not crashed, cooldown over).
  [[nodiscard]] bool CrashAllowed(const PlayerVehicleController& bike) const;
  void LoseLife(PlayerVehicleController& bike);

  static engine::Ref<CollisionService> instance_;
  std::vector<engine::Ref<engine::Collider>> listColliders_;
  engine::Ref<PlayerVehicleController> vehicle_;
  engine::Ref<ModelTilt> model_;
};

}  // namespace game
