#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace game {

enum class TurnDirection { Turn = 0, Straight = 1 };

// A joint at one end of a track piece: two corner markers spanning the road's width ([0] on the
// side of lane 0, [1] on the side of the last lane) and the "Spawn" marker whose world pose is
// where the next piece attaches.
class TerrainHelper : public engine::Component {
 public:
  TurnDirection direction = TurnDirection::Straight;
  std::array<engine::Ref<engine::Transform>, 2> topCorners;
  engine::Ref<engine::Transform> spawnTransform;
  float defaultY = 0.0f;

  // The joint's own marker.
  [[nodiscard]] engine::Transform& Trans() const { return GetTransform(); }

  // x and z halfway between the corners, y of corner [0]; zero when a corner is missing.
  [[nodiscard]] engine::Vector3 GetNextPosition() const;
  // Straight: the joint's own rotation. Turn: the yaw that the line between the corners gives
  // (see the source for the rule).
  [[nodiscard]] engine::Quaternion GetNextRotation() const;
  // Authoring: creates the "Spawn" child when missing and puts it at the next pose.
  void InitSpawnTransform();
};

}  // namespace game
