#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A wheel seen as a ray downwards from its centre, for ground contact and wheel speed. It takes
// no part in contacts or queries; torques are recorded for the game to read, not applied.
//
// Each physics step, a ray from the centre along the object's down axis, `suspensionDistance` +
// `radius` long, looks for a solid collider not attached to the wheel's own body. While one is
// found the wheel is grounded and its rpm follows the body's speed at the wheel along the
// wheel's rolling direction (the object's forward turned by `steerAngle`): speed / (2 pi r) * 60.
// In the air the rpm keeps its last value.
//
// The wheels of one non-kinematic body carry it (PhysicsWorld): while any of them is grounded the
// body rides at the wheels' ride height, loses its sideways speed by `sidewaysFriction` and yaws
// from the steer angle of its front wheels; with none grounded it falls under gravity.
class WheelCollider : public Collider {
 public:
  Vector3 center;                   // local offset of the wheel's centre, metres
  float radius = 0.5f;              // metres
  float suspensionDistance = 0.3f;  // metres
  float steerAngle = 0.0f;          // degrees about the object's up axis, positive to the right
  float motorTorque = 0.0f;         // newton-metres (recorded)
  float brakeTorque = 0.0f;         // newton-metres (recorded)
  // Share of the body's sideways speed this wheel takes away per physics step while grounded
  // (0..1; the body uses the mean of its grounded wheels).
  float sidewaysFriction = 1.0f;

  [[nodiscard]] bool IsGrounded() const { return grounded_; }
  // Revolutions per minute, signed with the rolling direction.
  [[nodiscard]] float Rpm() const { return rpm_; }
  // Height of the ground under the wheel at the last physics step (valid while grounded).
  [[nodiscard]] float GroundHeight() const { return groundHeight_; }

  void ComputeWorldShape(physics_detail::WorldShape& shape) const override;
  [[nodiscard]] const physics_detail::WorldShape& WorldShape() const override;
  // The fields the shape is made from besides the transform (engine use).
  [[nodiscard]] std::tuple<const Vector3&, const float&> ShapeSettings() const { return {center, radius}; }

 private:
  friend class PhysicsWorld;
  // The wheel's centre in the world and its radius there: the sphere of its world shape.
  struct Sphere {
    Vector3 centre;
    float radius = 0.0f;
  };
  [[nodiscard]] Sphere WorldSphere() const;

  bool grounded_ = false;
  float rpm_ = 0.0f;
  float groundHeight_ = 0.0f;
};

}  // namespace engine
