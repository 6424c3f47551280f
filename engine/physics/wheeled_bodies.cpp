// The wheels' part of a physics step: they carry their bodies (see PhysicsWorld).
#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace engine {

void PhysicsWorld::CarryWheeledBodies() {
  // Gather each carried body's wheels, a run of wheels on one body at a time (wheels of one
  // body are usually listed together; a body's later runs join its group).
  const std::size_t count = wheels_.size();
  wheelGroups_.clear();
  wheelGroupOf_.assign(count, -1);
  wheelForward_.resize(count);
  for (std::size_t first = 0; first < count;) {
    Rigidbody* body = wheelProbes_[first].body;
    std::size_t last = first + 1;
    while (last < count && wheelProbes_[last].body == body) ++last;
    if (!body || body->isKinematic || HeldByJoint(*body)) {
      first = last;
      continue;
    }
    auto group = std::find_if(wheelGroups_.begin(), wheelGroups_.end(),
                              [body](const WheelGroup& each) { return each.body == body; });
    if (group == wheelGroups_.end()) {
      const Transform& frame = body->GetTransform();
      wheelGroups_.push_back(WheelGroup{body, frame.Position(), frame.Forward()});
      group = wheelGroups_.end() - 1;
    }
    const int index = static_cast<int>(group - wheelGroups_.begin());
    for (std::size_t k = first; k < last; ++k) {
      const WheelCollider& wheel = *wheels_[k];
      const Vector3 centre = wheelProbes_[k].centre;
      wheelGroupOf_[k] = index;
      const float z = Vector3::Dot(centre - group->origin, group->forward);
      wheelForward_[k] = z;
      group->wheels += 1;
      group->zSum += z;
      if (!wheel.IsGrounded()) continue;
      group->grounded += 1;
      const float rideHeight =
          wheel.GroundHeight() + wheel.radius + Mathf::Max(wheel.suspensionDistance, 0.0f) * 0.5f;
      group->heightError += rideHeight - centre.y;
      group->friction += Mathf::Clamp01(wheel.sidewaysFriction);
    }
    first = last;
  }

  // Front wheels are those ahead of their body's mean wheel position.
  for (std::size_t k = 0; k < wheels_.size(); ++k) {
    if (wheelGroupOf_[k] < 0) continue;
    WheelGroup& group = wheelGroups_[static_cast<std::size_t>(wheelGroupOf_[k])];
    const float z = wheelForward_[k];
    if (z > group.zSum / static_cast<float>(group.wheels)) {
      group.frontZ += z;
      group.steer += wheels_[k]->steerAngle;
      ++group.front;
    } else {
      group.rearZ += z;
      ++group.rear;
    }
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
    const Vector3 up = frame.Up();
    if (group.front == 0 || group.rear == 0) {
      body.angularVelocity = Vector3::Zero();
      continue;
    }
    const float wheelbase = group.frontZ / static_cast<float>(group.front) - group.rearZ / static_cast<float>(group.rear);
    const float angle = group.steer / static_cast<float>(group.front) * Mathf::Deg2Rad;
    const float forwardSpeed = Vector3::Dot(body.velocity, frame.Forward());
    const float yawRate = wheelbase > 0.0f ? forwardSpeed * std::tan(angle) / wheelbase : 0.0f;
    body.angularVelocity = up * yawRate;
  }
}

}  // namespace engine
