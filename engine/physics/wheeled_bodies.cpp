// The wheels' part of a physics step: they carry their bodies (see PhysicsWorld).
#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace engine {

void PhysicsWorld::CarryWheeledBodies() {
  wheelGroups_.clear();
  for (WheelCollider* wheel : wheels_) {
    Rigidbody* body = AttachedBodyOf(*wheel);
    if (!body || body->isKinematic || HeldByJoint(*body)) continue;
    auto group = std::find_if(wheelGroups_.begin(), wheelGroups_.end(),
                              [body](const WheelGroup& each) { return each.body == body; });
    if (group == wheelGroups_.end()) {
      wheelGroups_.push_back(WheelGroup{body});
      group = wheelGroups_.end() - 1;
    }
    const Transform& frame = body->GetTransform();
    const Vector3 centre = wheel->GetTransform().TransformPoint(wheel->center);
    group->wheels += 1;
    group->zSum += Vector3::Dot(centre - frame.Position(), frame.Forward());
    if (!wheel->IsGrounded()) continue;
    group->grounded += 1;
    const float rideHeight = wheel->GroundHeight() + wheel->radius + Mathf::Max(wheel->suspensionDistance, 0.0f) * 0.5f;
    group->heightError += rideHeight - centre.y;
    group->friction += Mathf::Clamp01(wheel->sidewaysFriction);
  }

  for (const WheelGroup& group : wheelGroups_) {
    if (group.grounded == 0) continue;
    Rigidbody& body = *group.body;
    Transform& frame = body.GetTransform();
    const float grounded = static_cast<float>(group.grounded);

    // Ride height, and the ground takes the downward speed.
    frame.SetPosition(frame.Position() + Vector3(0.0f, group.heightError / grounded, 0.0f));
    if (body.velocity.y < 0.0f) body.velocity.y = 0.0f;

    // Sideways grip.
    const Vector3 right = frame.Right();
    body.velocity -= right * (Vector3::Dot(body.velocity, right) * (group.friction / grounded));

    // Yaw from the front wheels' steer angle.
    const float middle = group.zSum / static_cast<float>(group.wheels);
    float frontZ = 0.0f, rearZ = 0.0f, steer = 0.0f;
    int front = 0, rear = 0;
    for (const WheelCollider* wheel : wheels_) {
      if (AttachedBodyOf(*wheel) != &body) continue;
      const float z = Vector3::Dot(wheel->GetTransform().TransformPoint(wheel->center) - frame.Position(), frame.Forward());
      if (z > middle) {
        frontZ += z;
        steer += wheel->steerAngle;
        ++front;
      } else {
        rearZ += z;
        ++rear;
      }
    }
    const Vector3 up = frame.Up();
    if (front == 0 || rear == 0) {
      body.angularVelocity = Vector3::Zero();
      continue;
    }
    const float wheelbase = frontZ / static_cast<float>(front) - rearZ / static_cast<float>(rear);
    const float angle = steer / static_cast<float>(front) * Mathf::Deg2Rad;
    const float forwardSpeed = Vector3::Dot(body.velocity, frame.Forward());
    const float yawRate = wheelbase > 0.0f ? forwardSpeed * std::tan(angle) / wheelbase : 0.0f;
    body.angularVelocity = up * yawRate;
  }
}

}  // namespace engine
