#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A capsule along one local axis: a segment swept by a sphere. `height` is the full length cap to
// cap; a height below twice the radius makes it a sphere.
class CapsuleCollider final : public Collider {
 public:
  ColliderSetting<Vector3> center{notice_, {}};  // local offset, metres
  ColliderSetting<float> radius{notice_, 0.5f};  // metres (scaled by the larger of the two cross axes)
  ColliderSetting<float> height{notice_, 2.0f};  // metres (scaled by the axis's scale)
  ColliderSetting<int> direction{notice_, 1};    // local axis: 0 = x, 1 = y, 2 = z

  void ComputeWorldShape(physics_detail::WorldShape& shape) const override;
  [[nodiscard]] const physics_detail::WorldShape& WorldShape() const override;
  // The fields the shape is made from besides the transform (engine use).
  [[nodiscard]] std::tuple<const Vector3&, const float&, const float&, const int&> ShapeSettings() const {
    return {center.Get(), radius.Get(), height.Get(), direction.Get()};
  }
};

}  // namespace engine
