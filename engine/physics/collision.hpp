#pragma once

#include <array>
#include <span>

#include "engine/math/vector3.hpp"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// How AddForce and AddTorque change a body's motion.
enum class ForceMode {
  Force,           // newtons, spread over the step: dv = F / mass * dt
  Acceleration,    // metres per second squared, mass ignored: dv = a * dt
  Impulse,         // newton-seconds at once: dv = J / mass
  VelocityChange,  // metres per second at once, mass ignored: dv = v
};

// Whether a query reports trigger colliders. Queries report them by default.
enum class QueryTriggerInteraction { Collide, Ignore };

// One point of a solid contact, estimated from the overlap of the two shapes.
struct ContactPoint {
  Vector3 point;        // world position, between the two surfaces
  Vector3 normal;       // unit, from the other collider towards this one
  float separation = 0.0f;  // metres; negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A solid contact as one side sees it; passed to OnCollisionEnter/Stay/Exit. The pointers are
// valid during the call only.
struct Collision {
  static constexpr int kMaxContacts = 1;

  Collider* thisCollider = nullptr;  // the receiving side's collider
  Collider* collider = nullptr;      // the other side's collider (what was hit)
  Rigidbody* rigidbody = nullptr;    // the body the other collider is attached to, or null
  // Velocity of the other side minus this side's, metres per second (bodies' linear velocity;
  // colliders without a body count as still).
  Vector3 relativeVelocity;
  int contactCount = 0;  // 0 on exit
  std::array<ContactPoint, kMaxContacts> contacts{};

  [[nodiscard]] std::span<const ContactPoint> Contacts() const {
    return {contacts.data(), static_cast<std::size_t>(contactCount)};
  }
  [[nodiscard]] const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

// A ray cast's hit. The pointers are valid until something may destroy objects.
struct RaycastHit {
  Vector3 point;          // world position of the hit on the collider's surface
  Vector3 normal;         // unit surface normal at the hit, facing the ray's origin side
  float distance = 0.0f;  // metres from the ray's origin along its direction
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's transform
};

}  // namespace engine
