#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A box in the object's local frame, turned with the object (an oriented box in the world).
class BoxCollider : public Collider {
 public:
  Vector3 center;                   // local offset of the box's centre, metres
  Vector3 size = Vector3::One();    // local edge lengths, metres (scaled by the transform)

  void ComputeWorldShape(physics_detail::WorldShape& shape) const override;

 protected:
  [[nodiscard]] ShapeSettings Settings() const override;
};

}  // namespace engine
