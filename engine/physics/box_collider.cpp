#include "engine/physics/box_collider.hpp"

#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/same_bits.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {

void BoxCollider::ComputeWorldShape(physics_detail::WorldShape& shape) const {
  const Transform& transform = GetTransform();
  const Vector3 half = Vector3::Scale(size, transform.LossyScale()) * 0.5f;
  physics_detail::SetBox(shape, transform.TransformPoint(center), transform.WorldAxes(), half);
}

[[gnu::always_inline]] inline void BoxCollider::RefreshWorldShape(physics_detail::WorldShape& kept) const {
  const Transform& transform = GetTransform();
  const Quaternion rotation = transform.Rotation();
  const Vector3 scale = transform.LossyScale();
  const Vector3 half = Vector3::Scale(size, scale) * 0.5f;
  const Vector3 absHalf{Mathf::Abs(half.x), Mathf::Abs(half.y), Mathf::Abs(half.z)};
  // The same rotation bit for bit gives the same axes, and with the same half sizes the same
  // world box extents: only the centre moves. It is worked out as TransformPoint does, from the
  // kept axes, so the transform need not make its own.
  if (rotationKept_ && SameBits(rotation, keptRotation_) && SameBits(absHalf, kept.halfExtents)) {
    const Vector3 middle = transform.Position() + RotateByAxes(kept.axes, Vector3::Scale(scale, center));
    kept.center = kept.p0 = kept.p1 = kept.bounds.center = middle;
    return;
  }
  // As ComputeWorldShape, from the values at hand.
  physics_detail::SetBox(kept, transform.TransformPoint(center), transform.WorldAxes(), half);
  keptRotation_ = rotation;
  rotationKept_ = true;
}

const physics_detail::WorldShape& BoxCollider::WorldShape() const {
  return KeptWorldShape<false>([this](physics_detail::WorldShape& kept) { RefreshWorldShape(kept); }, ShapeSettings());
}

}  // namespace engine
