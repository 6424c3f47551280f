/*
 * Routes the four part lookups through one shared template, with a separate flag per part so that
 * "not looked up yet" differs from "none found".
 */
#include "src/foundation/bases/base_object.hpp"

namespace game {

engine::RectTransform* BaseObject::RectPlacement() { return Cached(rectPlacement_, rectPlacementInitialized_); }

engine::Rigidbody* BaseObject::PhysicsBody() { return Cached(physicsBody_, physicsBodyInitialized_); }

engine::Collider* BaseObject::Collider() { return Cached(collider_, colliderInitialized_); }

engine::Image* BaseObject::Image() { return Cached(image_, imageInitialized_); }

}  // namespace game
