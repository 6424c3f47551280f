/*
 * Works out the wheel's world sphere in one place, WorldSphere, from which ComputeWorldShape fills
 * the shape that WorldShape keeps.
 */
#include "engine/physics/wheel_collider.hpp"

#include "engine/core/transform.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {

WheelCollider::Sphere WheelCollider::WorldSphere() const {
  const Transform& transform = GetTransform();
  const Vector3 scale = transform.LossyScale();
  const float largest = Mathf::Max(Mathf::Abs(scale.x), Mathf::Abs(scale.y), Mathf::Abs(scale.z));
  // The outer absolute value covers a negative radius too: -0.4 at a largest scale of 2 gives 0.8.
  return {transform.TransformPoint(center), Mathf::Abs(radius * largest)};
}

void WheelCollider::ComputeWorldShape(physics_detail::WorldShape& shape) const {
  const Sphere sphere = WorldSphere();
  physics_detail::SetSphere(shape, sphere.centre, sphere.radius);
}

const physics_detail::WorldShape& WheelCollider::WorldShape() const {
  return KeptWorldShape<true>([this](physics_detail::WorldShape& kept) { ComputeWorldShape(kept); }, ShapeSettings());
}

}  // namespace engine
