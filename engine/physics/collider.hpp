#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/math/bounds.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the shapes that take part in contacts and queries. A collider joins the physics world
// while it is enabled on an active object (OnEnable/OnDisable), so a switched-off or destroyed
// collider drops out at once; pairs it was touching end with an exit at that moment.
//
// The object's layer decides the layer-matrix and mask tests. `isTrigger` makes it a volume that
// reports OnTrigger* instead of OnCollision*. Field changes take effect at the next physics
// step or query.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The body this collider moves with: the first enabled Rigidbody on its object or its parents.
  // Refreshed whenever a body or collider is enabled or disabled.
  [[nodiscard]] Rigidbody* AttachedRigidbody() const;
  // World-space axis-aligned box around the shape, from the current transform.
  [[nodiscard]] engine::Bounds Bounds() const;
  // True while the collider takes part in contacts. False once it is switched off, its object
  // goes inactive or it is destroyed, also inside the exits that its leaving delivers: so an
  // exit handler tells a collider that moved out from one that vanished in place.
  [[nodiscard]] bool InWorld() const { return worldIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shape in world space (engine use).
  virtual void ComputeWorldShape(physics_detail::WorldShape& shape) const = 0;
  // The same, kept from the last call while neither the transform's world values nor the
  // shape's settings changed (engine use).
  [[nodiscard]] const physics_detail::WorldShape& WorldShape() const;

 protected:
  // The fields besides the transform that the world shape is made from.
  using ShapeSettings = std::array<float, 8>;
  [[nodiscard]] virtual ShapeSettings Settings() const = 0;
  // Brings the kept world shape up to date after the transform or the settings changed. `kept`
  // holds what this call made last time (or a default shape the first time).
  virtual void RefreshWorldShape(physics_detail::WorldShape& kept) const { ComputeWorldShape(kept); }

 private:
  friend class PhysicsWorld;

  mutable physics_detail::WorldShape shape_;
  mutable ShapeSettings shapeSettings_{};
  mutable std::uint32_t shapeVersion_ = 0;
  mutable bool shapeKept_ = false;

  mutable Rigidbody* attachedRigidbody_ = nullptr;
  mutable std::uint64_t attachedGeneration_ = 0;  // the world's body generation it was found in
  int worldIndex_ = -1;                            // slot in the world's collider list; -1 when out
};

}  // namespace engine
