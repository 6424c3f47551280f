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

engine::Bounds Collider::Bounds() const {
  // A box in the world that the last step made, with nothing it was made from changed since, has
  // the bits already: its transform and kept shape need not be brought up to date for them.
  if (worldIndex_ >= 0)
    if (const engine::Bounds* box = Engine::Current().GetModule<PhysicsWorld>().CurrentStepBox(*this)) return *box;
  return WorldShape().bounds;
}

void Collider::OnEnable() { Engine::Current().GetModule<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() { Engine::Current().GetModule<PhysicsWorld>().Unregister(*this); }

void Collider::OnDestroy() { Engine::Current().GetModule<PhysicsWorld>().Forget(*this); }

}  // namespace engine
