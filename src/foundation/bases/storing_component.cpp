/*
 * Fills the four part references in one routine that Awake and Reset share, so running it again
 * simply replaces them with the object's current parts.
 */
#include "src/foundation/bases/storing_component.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void StoringComponent::Reset() { InitComponentVariables(); }

void StoringComponent::Awake() { InitComponentVariables(); }

void StoringComponent::InitComponentVariables() {
  engine::GameObject& object = GetGameObject();
  transform = &object.GetTransform();
  collider = object.GetComponent<engine::Collider>();
  renderer = object.GetComponent<engine::Renderer>();
  physicsBody = object.GetComponent<engine::Rigidbody>();
}

}  // namespace game
