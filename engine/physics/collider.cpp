#include "engine/physics/collider.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  return engine->GetModule<PhysicsWorld>().AttachedBodyOf(*this);
}

engine::Bounds Collider::Bounds() const { return WorldShape().bounds; }

void Collider::OnEnable() { Engine::Current().GetModule<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() { Engine::Current().GetModule<PhysicsWorld>().Unregister(*this); }

void Collider::OnDestroy() { Engine::Current().GetModule<PhysicsWorld>().Forget(*this); }

}  // namespace engine
