/*
 * Decides whether a traffic car leaving the trigger counts as an overtake and passes it to the
 * bike's controller. The checks run first and the time is stored last, so a refused exit does not
 * delay the next valid one.
 */
#include "src/run/input/overtake_trigger.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"

namespace game {

void OvertakeTrigger::Awake() { vehicle_ = GetGameObject().GetComponentInParent<PlayerVehicleController>(); }

float OvertakeTrigger::TimePassed() const { return engine::Time::GameTime() - tick_; }

void OvertakeTrigger::OnTriggerExit(engine::Collider& other) {
  PlayerVehicleController* vehicle = vehicle_.Get();
  if (!vehicle) return;
  if (other.GetGameObject().Layer() != Layers::EnemyCarLayer()) return;
  // A car switched off beside the bike (the whole traffic leaves at a nitro's start) has not
  // been passed.
  if (!other.InWorld()) return;
  // A shift of exactly zero, on the base lane, does not count either.
  if (vehicle->NormalizedShift() >= 0.0f) return;
  // The stored time starts at -1, so an exit at game time 0 already has 1 s behind it and passes.
  if (TimePassed() < kMinimumInterval) return;
  const PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance();
  if (powerUps && powerUps->isInvicible) return;
  if (vehicle->barrierCollision || vehicle->isVehicleInactive) return;
  tick_ = engine::Time::GameTime();
  vehicle->VehicleOvertake();
}

}  // namespace game
