/*
 * Keeps one flag across a level: the start sets it, a collision clears it, and completion sends 1
 * only if it still stands.
 */
#include "src/economy/quests/no_damage_checker.hpp"

#include "src/economy/quests/quest_event.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"

namespace game::Quests {

void NoDamageChecker::Awake() {
  PlayerVehicleController::OnLevelStarted.Add(this, [this] { noCollision_ = true; });
  PlayerVehicleController::OnVehicleCollision.Add(this, [this] { noCollision_ = false; });
  PlayerVehicleController::OnLevelCompleted.Add(this, [this] {
    if (noCollision_ && levelCompleatedWithNoDamage) levelCompleatedWithNoDamage->Invoke(1);
  });
}

}  // namespace game::Quests
