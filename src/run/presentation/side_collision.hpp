#pragma once

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"

namespace game {

// Left and right contact effects: switched on while the object's left or right collider touches
// a traffic car, both off when the touching ends.
class SideCollision : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  engine::Ref<engine::GameObject> leftEffect;
  engine::Ref<engine::GameObject> rightEffect;
  engine::Ref<engine::Collider> leftCollider;
  engine::Ref<engine::Collider> rightCollider;

  int i = 0;  // the contact index
};

}  // namespace game
