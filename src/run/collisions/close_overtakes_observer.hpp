#pragma once

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"

namespace game {

class EnemyCarControler;

// Sits on the trigger volume around a traffic car and reports the player entering and leaving it
// to the run score, which counts a close overtake when the player leaves fast and unharmed. Only
// colliders on the player's layer "Car" count, not the trigger behind the player.
class CloseOvertakesObserver : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The traffic car this volume belongs to.
  engine::Ref<EnemyCarControler> vehicleController;

 private:
  [[nodiscard]] static bool IsPlayer(const engine::Collider& other);
};

}  // namespace game
