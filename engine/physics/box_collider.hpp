#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A box in the object's local frame, turned with the object (an oriented box in the world).
class BoxCollider final : public Collider {
 public:
  ColliderSetting<Vector3> center{notice_, {}};             // local offset of the box's centre, metres
  ColliderSetting<Vector3> size{notice_, Vector3::One()};   // local edge lengths, metres (scaled by the transform)

  void ComputeWorldShape(physics_detail::WorldShape& shape) const override;
  [[nodiscard]] const physics_detail::WorldShape& WorldShape() const override;
  // The fields the shape is made from besides the transform (engine use).
  [[nodiscard]] std::tuple<const Vector3&, const Vector3&> ShapeSettings() const { return {center.Get(), size.Get()}; }

 private:
  // Brings the kept world shape up to date after the transform or the settings changed (defined
  // with WorldShape(), its only user).
  inline void RefreshWorldShape(physics_detail::WorldShape& kept) const;

  // The world rotation the kept shape's axes were made from.
  mutable Quaternion keptRotation_;
  mutable bool rotationKept_ = false;
};

}  // namespace engine
