#include "src/run/track/terrain_helper.hpp"

#include "engine/core/game_object.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;

Vector3 TerrainHelper::GetNextPosition() const {
  const engine::Transform* a = topCorners[0].Get();
  const engine::Transform* b = topCorners[1].Get();
  if (!a || !b) return Vector3::Zero();
  const Vector3 p0 = a->Position();
  const Vector3 p1 = b->Position();
  return {(p0.x + p1.x) / 2.0f, p0.y, (p0.z + p1.z) / 2.0f};
}

Quaternion TerrainHelper::GetNextRotation() const {
  switch (direction) {
    case TurnDirection::Straight:
      return Trans().Rotation();
    case TurnDirection::Turn: {
      const engine::Transform* a = topCorners[0].Get();
      const engine::Transform* b = topCorners[1].Get();
      if (!a || !b) return Quaternion::Identity();
      // v runs from the corner with the smaller local x to the one with the larger; the road
      // faces `yaw` degrees clockwise from the direction whose left is world left.
      Vector3 v = a->Position() - b->Position();
      if (b->LocalPosition().x > a->LocalPosition().x) v = b->Position() - a->Position();
      const Vector3 direction = v.Normalized();
      float yaw = Vector3::Angle(Vector3::Left(), direction);
      if (Vector3::Dot(direction, Vector3::Forward()) < 0.0f) yaw = 360.0f - yaw;
      return Quaternion::Euler(0.0f, yaw, 0.0f);
    }
  }
  return Quaternion::Identity();
}

void TerrainHelper::InitSpawnTransform() {
  engine::Transform* spawn = spawnTransform.Get();
  if (!spawn) {
    spawn = &engine::GameObject::Create("Spawn", &GetTransform())->GetTransform();
    spawnTransform = spawn;
  }
  spawn->SetPosition(GetNextPosition());
  spawn->SetRotation(GetNextRotation());
}

}  // namespace game
