#include "engine/physics/rigidbody.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {
constexpr float kMinimumMass = 1e-7f;

// The bits of a vector's three floats OR-ed together: zero exactly when each is +0.
std::uint32_t Bits(Vector3 v) {
  return std::bit_cast<std::uint32_t>(v.x) | std::bit_cast<std::uint32_t>(v.y) | std::bit_cast<std::uint32_t>(v.z);
}
}  // namespace

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }
void Rigidbody::SetPosition(Vector3 position) { GetTransform().SetPosition(position); }
Quaternion Rigidbody::Rotation() const { return GetTransform().Rotation(); }
void Rigidbody::SetRotation(Quaternion rotation) { GetTransform().SetRotation(rotation); }
Vector3 Rigidbody::WorldCenterOfMass() const { return GetTransform().TransformPoint(centerOfMass); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  const float inverseMass = 1.0f / Mathf::Max(mass, kMinimumMass);
  switch (mode) {
    case ForceMode::Force:
      accumulatedAcceleration_ += force * inverseMass;
      break;
    case ForceMode::Acceleration:
      accumulatedAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      accumulatedVelocityChange_ += force * inverseMass;
      break;
    case ForceMode::VelocityChange:
      accumulatedVelocityChange_ += force;
      break;
  }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  AddForce(force, mode);
  AddTorque(Vector3::Cross(position - WorldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  // Inertia mass * 1 m^2 about every axis, so a torque divides by the mass like a force.
  const float inverseInertia = 1.0f / Mathf::Max(mass, kMinimumMass);
  switch (mode) {
    case ForceMode::Force:
      accumulatedAngularAcceleration_ += torque * inverseInertia;
      break;
    case ForceMode::Acceleration:
      accumulatedAngularAcceleration_ += torque;
      break;
    case ForceMode::Impulse:
      accumulatedAngularVelocityChange_ += torque * inverseInertia;
      break;
    case ForceMode::VelocityChange:
      accumulatedAngularVelocityChange_ += torque;
      break;
  }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  return PointVelocity(worldPoint, WorldCenterOfMass());
}

void Rigidbody::OnEnable() { Engine::Current().GetModule<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() { Engine::Current().GetModule<PhysicsWorld>().Unregister(*this); }

void Rigidbody::ApplyPendingMoves() {
  Transform& transform = GetTransform();
  if (pendingPosition_) transform.SetPosition(*pendingPosition_);
  if (pendingRotation_) transform.SetRotation(*pendingRotation_);
  pendingPosition_.reset();
  pendingRotation_.reset();
}

void Rigidbody::Integrate(float dt, Vector3 gravity) {
  if (isKinematic) {
    // Kinematic bodies are moved by their owner; what was added is dropped, as it never applies.
    accumulatedAcceleration_ = accumulatedVelocityChange_ = Vector3::Zero();
    accumulatedAngularAcceleration_ = accumulatedAngularVelocityChange_ = Vector3::Zero();
    return;
  }
  const float damping = Mathf::Max(0.0f, 1.0f - drag * dt);
  const float angularDamping = Mathf::Max(0.0f, 1.0f - angularDrag * dt);
  // At rest with nothing acting on it, the steps below give back the same values and move
  // nothing: +0 + (+0 + +0 * dt) = +0 and +0 * a finite factor (>= 0 here) = +0. A -0 would
  // come back as +0, so only +0 bit patterns count as rest: every float's bits are zero, which
  // their OR tells (a moving body is told by its velocities alone).
  if ((Bits(velocity) | Bits(angularVelocity)) == 0 &&
      ((useGravity ? Bits(gravity) : 0u) | Bits(accumulatedAcceleration_) | Bits(accumulatedVelocityChange_) |
       Bits(accumulatedAngularAcceleration_) | Bits(accumulatedAngularVelocityChange_)) == 0 &&
      std::isfinite(dt) && std::isfinite(damping) && std::isfinite(angularDamping))
    return;
  // Out of line, so the common cases above (kinematic, at rest) stay short.
  [this, dt, gravity, damping, angularDamping]() __attribute__((noinline)) {
    Vector3 acceleration = accumulatedAcceleration_;
    if (useGravity) acceleration += gravity;
    velocity += accumulatedVelocityChange_ + acceleration * dt;
    velocity *= damping;
    angularVelocity += accumulatedAngularVelocityChange_ + accumulatedAngularAcceleration_ * dt;
    angularVelocity *= angularDamping;
    accumulatedAcceleration_ = accumulatedVelocityChange_ = Vector3::Zero();
    accumulatedAngularAcceleration_ = accumulatedAngularVelocityChange_ = Vector3::Zero();

    Transform& transform = GetTransform();
    // A body at rest stays exactly where it is (a round trip through a parent's space would not).
    if (const Vector3 move = velocity * dt; move != Vector3::Zero()) transform.SetPosition(transform.Position() + move);
    const float turn = angularVelocity.Magnitude() * dt;
    if (turn > 0.0f)
      transform.SetRotation((Quaternion::AngleAxis(turn * Mathf::Rad2Deg, angularVelocity) * transform.Rotation()).Normalized());
  }();
}

}  // namespace engine
