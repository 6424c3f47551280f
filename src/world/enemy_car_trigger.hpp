#pragma once

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"

namespace game {

class EnemyCarControler;

// Sits on a traffic car's body collider, a trigger on the layer "EnemyCar": another car's body
// landing on it within 0.2 s of placing sends that car back to the pool, and the player's car
// touching it is a crash (or, while the bike is invincible, a contact that keeps the
// invincibility going until it ends).
class EnemyCarTrigger : public engine::Component {
 public:
  static constexpr const char* kUnallowedTag = "TriggerBehindCar";

  // Writes the body collider into the car's `mainCollider`.
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Setting: the car this trigger belongs to.
  engine::Ref<EnemyCarControler> enemyCarControler;
  // The last collider that entered.
  engine::Ref<engine::Collider> lastHit;

 private:
  // A collider of the player's car (layer "Car"), not the trigger that runs behind it.
  [[nodiscard]] static bool IsPlayer(const engine::Collider& other);
};

}  // namespace game
