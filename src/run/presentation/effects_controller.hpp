#pragma once

#include <memory>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace game {

// Pooled explosion effects: a big one for a traffic car, a small one for an obstacle and one
// attached to the player's bike on every life lost. Creating it empties the object pool first,
// so each load of a game scene starts with fresh pools (5, 5 and 7 copies, growing on demand).
// Spawned effects stay where they were spawned for the rest of the scene.
class EffectsController : public engine::Component {
 public:
  static constexpr int kBigEffects = 5;
  static constexpr int kSmallEffects = 5;
  static constexpr int kPlayerCarEffects = 7;

  static EffectsController* Instance();

  void Awake() override;
  void Start() override;

  // Each gives the copy it spawned, or null.
  engine::GameObject* ExplodeCar(engine::Transform* source);
  engine::GameObject* ExplodeObstacle(engine::Transform* source);
  // The player-vehicle explosion, made a child of `source`; nothing without a source.
  void ExplodePlayerCar(engine::Transform* source);
  // A copy of `effect` from its pool at `position`, not parented; null when none came.
  engine::GameObject* Explode(engine::GameObject* effect, engine::Vector3 position);
  // The life-lost handler: the explosion on the loaded bike's model, skipped without a bike.
  void LiveLost();
  void GameOver() { LiveLost(); }
  // Puts the model's captured material list back.
  void ReturnCarState();

  // Settings: effect templates (objects whose template the pool copies) and the copies' parent.
  engine::Ref<engine::GameObject> bigEffect;
  engine::Ref<engine::GameObject> smallEffect;
  engine::Ref<engine::GameObject> playerCarEffect;
  engine::Ref<engine::Transform> instancesParent;

  // State.
  engine::Ref<engine::Transform> playerCar;
  engine::Ref<engine::Renderer> playerCarRend;
  std::vector<std::shared_ptr<engine::Material>> originCarMaterials;
  engine::Vector3 explosionOffset;

 private:
  static engine::Ref<EffectsController> instance_;
};

}  // namespace game
