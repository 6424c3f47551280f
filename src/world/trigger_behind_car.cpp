/*
 * Handles what the trigger volume behind the vehicle touches: a traffic car is handed to
 * EnemyCarsManager and added to the passed count, and a pickup is disabled. The end-game event
 * sets dontDoAction, which stops both. The run is looked up in Awake and again in Start, because
 * it may not exist the first time.
 */
#include "src/world/trigger_behind_car.hpp"

#include "src/foundation/util/layers.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/powerups/power_up.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/world/enemy_cars_manager.hpp"

namespace game {

void TriggerBehindCar::Awake() {
  SubscribeEndGame();
  PlayerVehicleController::OnLevelCompleted.Add(this, [this] { LevelCompleted(); });
}

// The run's hub may be created after the bike (a scene without the bike loader).
void TriggerBehindCar::Start() { SubscribeEndGame(); }

void TriggerBehindCar::SubscribeEndGame() {
  // A set run_ means the handler is already added; without this test Start would add it a second
  // time after a successful Awake.
  if (run_) return;
  GameplayController* run = GameplayController::Instance();
  if (!run) return;
  run_ = run;
  run->eventEndGame.Add(this, [this](GameplayController::EndGameType type) { HandleeventEndGame(type); });
}

void TriggerBehindCar::HandleeventEndGame(GameplayController::EndGameType) { dontDoAction = true; }

void TriggerBehindCar::LevelCompleted() { Transform().SetLocalPosition(kLevelCompletedPosition); }

void TriggerBehindCar::OnTriggerStay(engine::Collider& other) {
  if (dontDoAction) return;
  const int layer = other.GetGameObject().Layer();
  if (layer == Layers::EnemyCarLayer()) {
    if (EnemyCarsManager* traffic = EnemyCarsManager::Instance()) traffic->DisableEnemy(&other);
    if (PlayerVehicleControler* score = PlayerVehicleControler::Instance())
      score->SetPassedVehicles(score->PassedVehicles() + 1);
    return;
  }
  // Coins (layer "Coin") are left alone here; they go back with their piece.
  if (layer == Layers::PowerUpLayer())
    if (PowerUp* pickup = other.GetGameObject().GetComponent<PowerUp>()) pickup->Disable();
}

}  // namespace game
