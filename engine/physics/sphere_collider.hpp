#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A sphere in the object's local frame; the largest axis of the world scale scales the radius.
class SphereCollider final : public Collider {
 public:
  ColliderSetting<Vector3> center{notice_, {}};  // local offset, metres
  ColliderSetting<float> radius{notice_, 0.5f};  // metres

  void ComputeWorldShape(physics_detail::WorldShape& shape) const override;
  [[nodiscard]] const physics_detail::WorldShape& WorldShape() const override;
  // The fields the shape is made from besides the transform (engine use).
  [[nodiscard]] std::tuple<const Vector3&, const float&> ShapeSettings() const { return {center.Get(), radius.Get()}; }
};

}  // namespace engine
