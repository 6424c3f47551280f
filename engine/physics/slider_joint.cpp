/*
 * Keeps one body on an axis of another by rewriting its velocity and pose on each hold. Hold asks
 * HeldBody whether there is a body to hold, takes the anchor on its first run, then advances
 * offset_ and places the body from it. It reads the connected body's pose and velocity as they
 * stand, so that body has to be moved first.
 */
#include "engine/physics/slider_joint.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

void SliderJoint::OnEnable() { Engine::Current().GetModule<PhysicsWorld>().Register(*this); }

void SliderJoint::OnDisable() { Engine::Current().GetModule<PhysicsWorld>().Unregister(*this); }

Rigidbody* SliderJoint::HeldBody() const {
  Rigidbody* base = connectedBody.Get();
  Rigidbody* body = GetGameObject().GetComponent<Rigidbody>();
  // The connected body may be kinematic, but a kinematic held body is left to its owner.
  if (!base || !body || base == body || !base->registered_ || !body->registered_ || body->isKinematic) return nullptr;
  return body;
}

void SliderJoint::Hold(float dt) {
  Rigidbody* body = HeldBody();
  if (!body) return;
  Rigidbody& base = *connectedBody.Get();
  const Vector3 basePosition = base.Position();
  const Quaternion baseRotation = base.Rotation();
  const Quaternion toBase = Quaternion::Inverse(baseRotation);
  const Vector3 unitAxis = axis.SqrMagnitude() > 0.0f ? axis.Normalized() : Vector3::Right();
  if (!anchored_) {
    // With axis (1, 0, 0), limits -1 and 1 and local (3, 2, 0), offset_ becomes 1 and anchor_ (0,
    // 2, 0), so the body jumps to the limit.
    const Vector3 local = toBase * (body->Position() - basePosition);
    offset_ = Mathf::Clamp(Vector3::Dot(local, unitAxis), lowerLimit, upperLimit);
    anchor_ = local - unitAxis * Vector3::Dot(local, unitAxis);
    restRotation_ = toBase * body->Rotation();
    anchored_ = true;
  }

  // A move left pending would later override the pose set below.
  body->pendingPosition_.reset();
  body->pendingRotation_.reset();
  Vector3 velocity = body->velocity + body->accumulatedVelocityChange_ + body->accumulatedAcceleration_ * dt;
  velocity *= Mathf::Max(0.0f, 1.0f - body->drag * dt);
  body->accumulatedAcceleration_ = body->accumulatedVelocityChange_ = Vector3::Zero();
  body->accumulatedAngularAcceleration_ = body->accumulatedAngularVelocityChange_ = Vector3::Zero();

  const Vector3 worldAxis = baseRotation * unitAxis;
  float speed = Vector3::Dot(velocity - base.velocity, worldAxis);
  offset_ += speed * dt;
  // Only outward speed is lost: at the upper limit, 2 becomes 0 while -2 stays.
  if (offset_ <= lowerLimit) {
    offset_ = lowerLimit;
    speed = Mathf::Max(speed, 0.0f);
  } else if (offset_ >= upperLimit) {
    offset_ = upperLimit;
    speed = Mathf::Min(speed, 0.0f);
  }
  speed_ = speed;
  body->velocity = base.velocity + worldAxis * speed;
  body->angularVelocity = base.angularVelocity;
  body->SetPosition(basePosition + baseRotation * (anchor_ + unitAxis * offset_));
  body->SetRotation(baseRotation * restRotation_);
}

}  // namespace engine
