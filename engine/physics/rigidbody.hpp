#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/collision.hpp"

namespace engine {

class PhysicsWorld;

// A body that moves its object. Each physics step, after the FixedUpdate calls, a body that is not
// kinematic integrates with semi-implicit Euler: velocity += (forces / mass + gravity) * dt, then
// drag, then position += velocity * dt (rotation likewise with the angular velocity). There is no
// contact solver: bodies pass through each other and only report contacts.
//
// Kinematic bodies are placed by their owner (transform writes, MovePosition/MoveRotation) and
// are not integrated. The inertia is taken as mass * 1 m^2 about every axis, and the body turns
// about its object's origin.
//
// A body with wheels (WheelCollider) is carried by them while they touch the ground, and a body
// held by a SliderJoint moves with the body it is joined to; see those classes.
class Rigidbody : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  Vector3 velocity;          // metres per second, world space
  Vector3 angularVelocity;   // radians per second, world space
  float mass = 1.0f;         // kilograms; values below 1e-7 count as 1e-7
  float drag = 0.0f;         // linear damping per second: v *= max(0, 1 - drag * dt)
  float angularDrag = 0.05f; // angular damping per second, as drag
  Vector3 centerOfMass;      // local offset of the centre of mass, metres

  // The object's world pose (writes teleport the transform at once).
  [[nodiscard]] Vector3 Position() const;
  void SetPosition(Vector3 position);
  [[nodiscard]] Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  [[nodiscard]] Vector3 WorldCenterOfMass() const;

  // Moves the body to the pose during the next physics step (before its contacts are found).
  void MovePosition(Vector3 position) { pendingPosition_ = position; }
  void MoveRotation(Quaternion rotation) { pendingRotation_ = rotation; }

  // Forces and torques gather until the next physics step and apply to non-kinematic bodies.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // A force at a world point: adds the torque (point - world centre of mass) x force.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // The velocity of the body at a world point (linear plus angular part).
  [[nodiscard]] Vector3 GetPointVelocity(Vector3 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class SliderJoint;
  // One physics step of `dt` seconds with the world's gravity.
  void Integrate(float dt, Vector3 gravity);
  void ApplyPendingMoves();
  // GetPointVelocity with the world centre of mass at hand.
  [[nodiscard]] Vector3 PointVelocity(Vector3 worldPoint, Vector3 worldCenterOfMass) const {
    return velocity + Vector3::Cross(angularVelocity, worldPoint - worldCenterOfMass);
  }

  Vector3 accumulatedAcceleration_;     // continuous, per second (force / mass and accelerations)
  Vector3 accumulatedVelocityChange_;   // at once (impulse / mass and velocity changes)
  Vector3 accumulatedAngularAcceleration_;
  Vector3 accumulatedAngularVelocityChange_;
  std::optional<Vector3> pendingPosition_;
  std::optional<Quaternion> pendingRotation_;
  bool registered_ = false;  // in the world's body list
  std::uint64_t heldStep_ = 0;  // the world's step in which a joint last held it
};

}  // namespace engine
