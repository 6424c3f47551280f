/*
 * Sorts the contacts of a traffic car's body into car against car, handed to the car itself, and
 * player against car, handed to the collision service. Apart from recording `lastHit`, contacts
 * count only while the car is in use. Entering may register a crash or list the body collider;
 * leaving takes that collider off the list.
 */
#include "src/world/enemy_car_trigger.hpp"

#include "src/foundation/util/layers.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/world/enemy_car_controler.hpp"

namespace game {

namespace {
bool Invincible() {
  const PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance();
  return powerUps && powerUps->isInvicible;
}
}  // namespace

void EnemyCarTrigger::Awake() {
  if (EnemyCarControler* car = enemyCarControler.Get()) car->mainCollider = GetGameObject().GetComponent<engine::Collider>();
}

bool EnemyCarTrigger::IsPlayer(const engine::Collider& other) {
  const engine::GameObject& object = other.GetGameObject();
  return object.Layer() == Layers::CarLayer() && !object.CompareTag(kUnallowedTag);
}

void EnemyCarTrigger::OnTriggerEnter(engine::Collider& other) {
  // Recorded before the checks, so it also changes for contacts that are then ignored.
  lastHit = &other;
  EnemyCarControler* car = enemyCarControler.Get();
  if (!car || !car->isUsed) return;
  if (other.GetGameObject().Layer() == Layers::EnemyCarLayer()) {
    car->CollideWithOtherEnemy(other);
    return;
  }
  if (!IsPlayer(other)) return;
  CollisionService* collisions = CollisionService::Instance();
  if (!collisions) return;
  if (!Invincible()) collisions->RegisterCollision(Layers::EnemyCarLayer(), car);
  // The crash may have made the bike invincible meanwhile; re-read it.
  if (Invincible())
    if (engine::Collider* body = car->mainCollider.Get()) collisions->AddColliderToList(*body);
}

// Does not ask for invincibility: it may have ended since the enter, and the collider must still
// leave the list.
void EnemyCarTrigger::OnTriggerExit(engine::Collider& other) {
  const EnemyCarControler* car = enemyCarControler.Get();
  if (!car || !car->isUsed || !IsPlayer(other)) return;
  if (CollisionService* collisions = CollisionService::Instance())
    if (engine::Collider* body = car->mainCollider.Get()) collisions->RemoveColliderFromList(*body);
}

}  // namespace game
