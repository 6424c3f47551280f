/*
 * Sorts the player's trigger contacts by layer and by invincibility, then passes them to the
 * collision service. While invincible, listed layers only enter or leave the service's list.
 * Otherwise a side barrier starts and ends a hold, and a crash barrier registers a crash on entry;
 * car contacts are not passed on in that state.
 */
#include "src/run/collisions/player_car_trigger.hpp"

#include "src/foundation/util/layers.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"

namespace game {

void PlayerCarTrigger::Awake() { ins = this; }

void PlayerCarTrigger::Start() { collisions_ = GetGameObject().GetComponentInParent<CollisionService>(); }

// Prefers the service that Start found among the parents and looks up the shared instance only
// when that reference is empty.
CollisionService* PlayerCarTrigger::Service() {
  if (CollisionService* cached = collisions_.Get()) return cached;
  CollisionService* found = CollisionService::Instance();
  collisions_ = found;
  return found;
}

bool PlayerCarTrigger::Invincible() {
  const PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance();
  // Without a power-up manager the player counts as vulnerable.
  return powerUps && powerUps->isInvicible;
}

bool PlayerCarTrigger::ListedLayer(int layer) {
  return layer == Layers::EnemyCarLayer() || layer == Layers::BarrierLayer() || layer == Layers::BarrierCrashLayer();
}

void PlayerCarTrigger::TriggerEnter(engine::Collider& col) {
  CollisionService* collisions = Service();
  if (!collisions) return;
  const int layer = col.GetGameObject().Layer();
  if (Invincible()) {
    if (ListedLayer(layer)) collisions->AddColliderToList(col);
    return;
  }
  if (layer == Layers::BarrierLayer()) collisions->BarrierCollision(true, col);
  if (layer == Layers::BarrierCrashLayer()) collisions->RegisterCollision(layer);
}

void PlayerCarTrigger::TriggerExit(engine::Collider& col) {
  CollisionService* collisions = Service();
  if (!collisions) return;
  const int layer = col.GetGameObject().Layer();
  if (Invincible()) {
    if (ListedLayer(layer)) collisions->RemoveColliderFromList(col);
    return;
  }
  // Crash barriers need no step here, since their whole effect comes on entry.
  if (layer == Layers::BarrierLayer()) collisions->BarrierCollision(false, col);
}

}  // namespace game
