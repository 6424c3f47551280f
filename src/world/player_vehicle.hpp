#pragma once

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/foundation/bases/storing_component.hpp"

namespace game {

class LaneVehicleContoller;

// The lane-block world's player car as the road sees it: raises `TriggerEntered` for every
// trigger volume its collider enters (the terrain manager recycles blocks on it).
class PlayerVehicle : public StoringComponent {
 public:
  void OnTriggerEnter(engine::Collider& other) override { OnTriggerEntered(other); }
  void OnTriggerEntered(engine::Collider& trigger) { TriggerEntered.Raise(trigger); }

  bool isJumping = false;
  engine::Event<engine::Collider&> TriggerEntered{"PlayerVehicle.TriggerEntered"};
};

// Forwards the triggers a second collider of the car enters, and records the block an entry
// trigger belongs to.
class PlayerVehicleTriggerObserver : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Ref<LaneVehicleContoller> laneVehicleController;
  engine::Ref<PlayerVehicle> playerVehicleStorage;
};

// Notes impacts with obstacles and traffic, at most once per 0.1 s of level time.
class PlayerVehicleCollisionObserver : public engine::Component {
 public:
  // Raised with every counted impact (the headless player reports them).
  static inline engine::Event<engine::GameObject&> OnImpact{"PlayerVehicleCollisionObserver.OnImpact"};

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::Ref<engine::Component> gameplayController;
  float timeHit = 0.0f;
  engine::Vector3 hitDirection;
  engine::Vector3 hitProject;
  float dotEdge = 0.0f;
};

}  // namespace game
