/*
 * Turns a capsule's settings and transform into a world-space segment and radius, remade only when
 * one of them has changed.
 */
#include "engine/physics/capsule_collider.hpp"

#include "engine/core/transform.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {

void CapsuleCollider::ComputeWorldShape(physics_detail::WorldShape& shape) const {
  const Transform& transform = GetTransform();
  const int axis = Mathf::Clamp(direction, 0, 2);
  const Vector3 scale = transform.LossyScale();
  const float axisScale = Mathf::Abs(scale[axis]);
  const float crossScale = Mathf::Max(Mathf::Abs(scale[(axis + 1) % 3]), Mathf::Abs(scale[(axis + 2) % 3]));
  const float worldRadius = Mathf::Abs(radius) * crossScale;
  // Half the length less one cap: height 2, radius 0.5, unscaled, gives 0.5; height 0.8 would give
  // -0.1, so 0 leaves a sphere.
  const float halfSegment = Mathf::Max(Mathf::Abs(height) * axisScale * 0.5f - worldRadius, 0.0f);
  Vector3 localAxis;
  localAxis[axis] = 1.0f;
  // Rotated only, since halfSegment already carries the scale.
  const Vector3 worldAxis = transform.Rotation() * localAxis;
  const Vector3 middle = transform.TransformPoint(center);
  shape = physics_detail::MakeCapsule(middle - worldAxis * halfSegment, middle + worldAxis * halfSegment, worldRadius);
}

const physics_detail::WorldShape& CapsuleCollider::WorldShape() const {
  // `true`: remaking this shape also tells the physics world.
  return KeptWorldShape<true>([this](physics_detail::WorldShape& kept) { ComputeWorldShape(kept); }, ShapeSettings());
}

}  // namespace engine
