#include "src/world/position_reset.hpp"

#include "src/run/gameplay/level_manager.hpp"
#include "src/world/player_vehicle.hpp"

namespace game {

void PositionReset::Start() {
  maxDistanceSqr = maxDistance * maxDistance;
  LevelManager* level = LevelManager::Instance();
  if (PlayerVehicle* car = level ? level->PlayerVehicle() : nullptr) limitedObject = &car->GetTransform();
}

void PositionReset::Update() {
  const engine::Transform* limited = limitedObject.Get();
  if (!limited) {
    if (!missingReported_)
      engine::Debug::LogError("PositionReset: no lane-world player vehicle in the scene; the world is never shifted");
    missingReported_ = true;
    return;
  }
  // Only z is shifted, so only z is measured: a car far out on another axis would otherwise
  // shift the world on every frame without coming any closer.
  const float z = limited->Position().z;
  if (z * z > maxDistanceSqr) Shift(z);
}

void PositionReset::Shift(float z) {
  engine::Transform& root = GetTransform();
  root.SetPosition({0.0f, 0.0f, -z});
  children_.assign(root.Children().begin(), root.Children().end());
  for (engine::Transform* child : children_) child->SetParent(nullptr, true);
  root.SetPosition(engine::Vector3::Zero());
  for (engine::Transform* child : children_) child->SetParent(&root, true);
  children_.clear();
  Shifted.Raise(z);
}

}  // namespace game
