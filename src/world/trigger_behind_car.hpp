#pragma once

#include "engine/engine.hpp"
#include "src/foundation/bases/base_object.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace game {

// Sits on the trigger that follows the player's vehicle, behind it (layer "Car", tag
// "TriggerBehindCar"). Every physics step in which a traffic car stays inside it, the car goes
// back to the pool and counts as passed; a pickup inside it is removed. It stops acting for good
// at the run's end, and at level completion it moves 100 units back, out of reach of the traffic.
class TriggerBehindCar : public BaseObject {
 public:
  static constexpr const char* kTag = "TriggerBehindCar";
  static constexpr engine::Vector3 kLevelCompletedPosition{0.0f, 0.0f, -100.0f};

  void Awake() override;
  void Start() override;
  void OnTriggerStay(engine::Collider& other) override;

  void HandleeventEndGame(GameplayController::EndGameType obj);
  void LevelCompleted();

  bool dontDoAction = false;

 private:
  void SubscribeEndGame();

  engine::Ref<GameplayController> run_;
};

}  // namespace game
