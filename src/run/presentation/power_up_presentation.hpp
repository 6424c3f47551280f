#pragma once

#include "engine/engine.hpp"

namespace game {

// The rays of a power-up pickup: the object faces the chase camera ("CarCamera") and the two
// rays spin about their forward axes, every physics step.
class RayEffect : public engine::Component {
 public:
  void Awake() override;
  void FixedUpdate() override;

  engine::Ref<engine::Transform> rayRed;
  engine::Ref<engine::Transform> rayYellow;
  float angleRed = 0.015f;      // radians per physics step
  float angleYellow = -0.015f;  // radians per physics step

  engine::Ref<engine::Transform> trans;
  engine::Ref<engine::Transform> destination;
};

// Spins a pickup about `axis`: a random start turn, then 0.05 rad per physics step, still while
// the run's time scale is 0.
class RotatePowerup : public engine::Component {
 public:
  static constexpr float kStepAngle = 0.05f;  // radians

  void Awake() override;
  void FixedUpdate() override;

  engine::Vector3 axis{0.0f, 1.0f, 0.0f};

  engine::Ref<engine::Transform> trans;
  float angle = 0.0f;  // the last turn, radians
};

// Bobs a pickup: every physics step its local height is the sine of the game time.
class MovePowerup : public engine::Component {
 public:
  void Awake() override { trans = &GetTransform(); }
  void FixedUpdate() override;

  engine::Ref<engine::Transform> trans;
  float height = 0.0f;
  engine::Vector3 targetPosition;
};

}  // namespace game
