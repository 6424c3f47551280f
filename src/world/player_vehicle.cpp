/*
 * Turns the player car's physics contacts into game signals. One observer passes trigger entries
 * on to PlayerVehicle and stores the road block whose entry trigger was met; the other records the
 * direction and strength of an impact, then raises OnImpact.
 */
#include "src/world/player_vehicle.hpp"

#include "src/foundation/util/layers.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/world/lane_vehicle_contoller.hpp"
#include "src/world/terrain_element.hpp"

namespace game {

namespace {
constexpr float kImpactInterval = 0.1f;
}

void PlayerVehicleTriggerObserver::OnTriggerEnter(engine::Collider& other) {
  // Forwarded before the layer test, so listeners hear of triggers on other layers too.
  if (PlayerVehicle* storage = playerVehicleStorage.Get()) storage->OnTriggerEntered(other);
  if (other.GetGameObject().Layer() != Layers::EnterTriggerLayer()) return;
  TerrainElement* block = TerrainElement::OfTrigger(other);
  if (!block) {
    engine::Debug::LogError("Sth went wrong - level element == null");
    return;
  }
  if (LaneVehicleContoller* driver = laneVehicleController.Get()) driver->currentTerrainElementTheCarIsOn = block;
}

void PlayerVehicleCollisionObserver::Start() { gameplayController = GameplayController::Instance(); }

void PlayerVehicleCollisionObserver::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider) return;
  engine::GameObject& hit = collision.collider->GetGameObject();
  const int layer = hit.Layer();
  if (layer != Layers::ObstacleLayer() && layer != Layers::EnemyCarLayer()) return;
  const float now = engine::Time::GameTime();
  if (now < timeHit) return;
  // A hit counted at 5.0 s makes hits before 5.1 s go uncounted, whichever object they touch.
  timeHit = now + kImpactInterval;
  // Without contact points the vectors of the previous impact stay, but the event is still raised.
  if (collision.contactCount > 0) {
    engine::Vector3 direction = collision.collider->GetTransform().Position() - GetTransform().Position();
    direction.y = 0.0f;
    hitDirection = direction.Normalized();
    const engine::Vector3 normal = collision.GetContact(0).normal;
    // Keeps the part of the relative velocity along the contact normal; sliding along the surface
    // adds nothing.
    hitProject = normal * engine::Vector3::Dot(collision.relativeVelocity, normal);
  }
  OnImpact.Raise(hit);
}

}  // namespace game
