#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Rigidbody;

// Holds the body on its own object on one axis of another body, within limits: a slider.
//
// Each physics step, after the free bodies have moved, the held body takes its forces (no
// gravity: the joint carries it) and keeps only the part of its velocity, relative to the
// connected body, that runs along the axis. Its offset along the axis integrates that speed and
// is clamped to [lowerLimit, upperLimit]; at a limit the outward speed is dropped. The body is
// then placed on the connected body at the anchor plus the offset, with the rotation it had
// relative to the connected body when the joint took hold, and moves with the connected body's
// velocity plus its own speed along the axis. The anchor and the starting offset are taken the
// first time the joint holds, from where the body stands then.
//
// Without both bodies the joint does nothing and the body moves freely.
class SliderJoint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vector3 axis = Vector3::Right();  // in the connected body's frame
  float lowerLimit = -1.0f;         // metres along the axis from the anchor
  float upperLimit = 1.0f;

  // Position along the axis from the anchor, metres.
  [[nodiscard]] float Offset() const { return offset_; }
  // Speed along the axis relative to the connected body, metres per second.
  [[nodiscard]] float Speed() const { return speed_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // The body the joint holds this step, or null when it holds nothing.
  [[nodiscard]] Rigidbody* HeldBody() const;
  void Hold(float dt);

  Vector3 anchor_;
  Quaternion restRotation_ = Quaternion::Identity();
  float offset_ = 0.0f;
  float speed_ = 0.0f;
  bool anchored_ = false;
  bool registered_ = false;
};

}  // namespace engine
