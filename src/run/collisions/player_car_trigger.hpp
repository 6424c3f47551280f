#pragma once

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"

namespace game {

class CollisionService;

// Sits on the player's trigger collider and turns barrier contacts into calls on the collision
// service. While the bike is invincible, contacts with cars and barriers only go to the list of
// contacts made while invincible (and leave it when they end).
class PlayerCarTrigger : public engine::Component {
 public:
  static inline engine::Ref<PlayerCarTrigger> ins;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override { TriggerEnter(other); }
  void OnTriggerExit(engine::Collider& other) override { TriggerExit(other); }

  void TriggerEnter(engine::Collider& col);
  void TriggerExit(engine::Collider& col);

 private:
  [[nodiscard]] static bool Invincible();
  [[nodiscard]] static bool ListedLayer(int layer);
  [[nodiscard]] CollisionService* Service();

  engine::Ref<CollisionService> collisions_;
};

}  // namespace game
