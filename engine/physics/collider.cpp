#include "engine/physics/collider.hpp"

#include <cstring>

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

const physics_detail::WorldShape& Collider::WorldShape() const {
  const std::uint32_t version = GetTransform().WorldVersion();
  const ShapeSettings settings = Settings();
  // Compared bit for bit: a settings change always shows, and it is a single compare.
  if (!shapeKept_ || version != shapeVersion_ ||
      std::memcmp(settings.data(), shapeSettings_.data(), sizeof(ShapeSettings)) != 0) {
    RefreshWorldShape(shape_);
    shapeVersion_ = version;
    shapeSettings_ = settings;
    shapeKept_ = true;
  }
  return shape_;
}

void Collider::OnEnable() { Engine::Current().GetModule<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() { Engine::Current().GetModule<PhysicsWorld>().Unregister(*this); }

void Collider::OnDestroy() { Engine::Current().GetModule<PhysicsWorld>().Forget(*this); }

}  // namespace engine
