/*
 * Scales the local sphere into world space and keeps the result through KeptWorldShape.
 */
#include "engine/physics/sphere_collider.hpp"

#include "engine/core/transform.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {

void SphereCollider::ComputeWorldShape(physics_detail::WorldShape& shape) const {
  const Transform& transform = GetTransform();
  const Vector3 scale = transform.LossyScale();
  // Absolute values let mirrored axes count by size: scale (1, -3, 2) gives 3, so radius 0.5
  // becomes 1.5.
  const float largest = Mathf::Max(Mathf::Abs(scale.x), Mathf::Abs(scale.y), Mathf::Abs(scale.z));
  physics_detail::SetSphere(shape, transform.TransformPoint(center), radius * largest);
}

const physics_detail::WorldShape& SphereCollider::WorldShape() const {
  return KeptWorldShape<true>([this](physics_detail::WorldShape& kept) { ComputeWorldShape(kept); }, ShapeSettings());
}

}  // namespace engine
