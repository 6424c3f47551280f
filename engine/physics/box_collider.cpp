#include "engine/physics/box_collider.hpp"

#include "engine/core/transform.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {

void BoxCollider::ComputeWorldShape(physics_detail::WorldShape& shape) const {
  const Transform& transform = GetTransform();
  const Vector3 half = Vector3::Scale(size, transform.LossyScale()) * 0.5f;
  physics_detail::SetBox(shape, transform.TransformPoint(center), transform.WorldAxes(), half);
}

Collider::ShapeSettings BoxCollider::Settings() const { return {center.x, center.y, center.z, size.x, size.y, size.z}; }

}  // namespace engine
