#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A sphere in the object's local frame; the largest axis of the world scale scales the radius.
class SphereCollider final : public Collider {
 public:
  Vector3 center;        // local offset, metres
  float radius = 0.5f;   // metres

  void ComputeWorldShape(physics_detail::WorldShape& shape) const override;
  [[nodiscard]] const physics_detail::WorldShape& WorldShape() const override;
  // The fields the shape is made from besides the transform (engine use).
  [[nodiscard]] std::tuple<const Vector3&, const float&> ShapeSettings() const { return {center, radius}; }
};

}  // namespace engine
