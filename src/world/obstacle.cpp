/*
 * Remembers how an obstacle's pieces stood when it woke and puts them back on request. Awake fills
 * two pose lists in step with tabObstacles, Restart reads them by the same index, and an event of
 * the obstacle manager moves the whole obstacle aside.
 */
#include "src/world/obstacle.hpp"

#include "engine/physics/physics.hpp"
#include "src/world/terrain_obstacle_manager.hpp"

namespace game {

void Obstacle::Awake() {
  listInitPos.clear();
  listInitRot.clear();
  for (const engine::Ref<engine::GameObject>& piece : tabObstacles) {
    // A missing piece still gets a placeholder pose, so index i means the same piece in all three
    // lists.
    const engine::GameObject* object = piece.Get();
    listInitPos.push_back(object ? object->GetTransform().LocalPosition() : engine::Vector3::Zero());
    listInitRot.push_back(object ? object->GetTransform().LocalRotation() : engine::Quaternion::Identity());
  }
  if (TerrainObstacleManager* manager = TerrainObstacleManager::Instance())
    manager->DisableObstaclesEvent.Add(this, &Obstacle::DisableObstacle);
}

void Obstacle::ChangeActivityState(bool state) {
  if (auto* body = GetGameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = !state;
  LevelElement::ChangeActivityState(state);
}

void Obstacle::Restart() {
  for (std::size_t i = 0; i < tabObstacles.size() && i < listInitPos.size(); ++i) {
    engine::GameObject* piece = tabObstacles[i].Get();
    if (!piece) continue;
    piece->GetTransform().SetLocalPosition(listInitPos[i]);
    piece->GetTransform().SetLocalRotation(listInitRot[i]);
    // Only a body that physics drives has its speeds cleared; a kinematic one is left as it is.
    if (auto* body = piece->GetComponent<engine::Rigidbody>(); body && !body->isKinematic) {
      body->velocity = engine::Vector3::Zero();
      body->angularVelocity = engine::Vector3::Zero();
    }
  }
}

void Obstacle::DisableObstacle() {
  engine::Transform& placement = GetTransform();
  placement.SetPosition({-1000.0f, placement.Position().y, -1000.0f});
}

}  // namespace game
