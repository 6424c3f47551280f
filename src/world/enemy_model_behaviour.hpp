#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "src/foundation/util/rotation_easing.hpp"
#include "src/foundation/util/wheel_spin.hpp"

namespace game {

class PlayerTrackController;

// The look of a traffic car: head and tail lights by game scene on every placing; during a lane
// change the body yaws 5° toward the new lane for the first 70 % of the change and a turn
// signal flashes every 0.5 s; the wheels spin with the speed. Body and wheels freeze while the
// time scale is 0.
class EnemyModelBehaviour : public engine::Component {
 public:
  enum class TurnDirection { Left = 0, Right = 1, None = 2 };

  static constexpr float kBlinkSeconds = 0.5f;

  // Takes the car's mover and switches the turn signals off.
  void Awake() override;
  void Update() override;

  // On every placing: in game scenes 4 and 5 an oncoming car shows its headlights and the others
  // their tail lights; elsewhere neither. The turn signals go off.
  void InitializeLights(bool oppositeDirection);
  void DisableBlinkers();

  static void SetActiveSafe(engine::GameObject* object, bool active);
  static void SwitchActiveSafe(engine::GameObject* object);

  // 1 while more than 30 % of the lane change is ahead, else 0.
  [[nodiscard]] float GetRotationMultiplier() const;
  void UpdateTurnRotation();
  void UpdateWheelsRotation();
  // One flash of the signal for `direction`.
  void ChangeBlinkerState(TurnDirection direction);

  [[nodiscard]] TurnDirection ActualDirection() const { return actualDirection_; }

  // Settings read every frame. Members are declared in the order a frame reads them, the ones
  // read only on a placing, a lane change or a blink last, so a frame touches fewer cache lines.
  engine::Ref<engine::Transform> turnModelTransform;
  std::vector<engine::Ref<engine::Transform>> wheels;

 private:
  engine::Routine Blinkers(TurnDirection direction);
  void TurnStep(const PlayerTrackController& mover);
  void WheelsStep(const PlayerTrackController& mover);

  engine::Ref<PlayerTrackController> vehicle_;
  WheelSpin wheelSpin_{250.0f};
  TurnDirection actualDirection_ = TurnDirection::None;
  RotationEasing turn_;  // at rest (the identity toward the identity) it reads none of its own fields

 public:
  // Settings read on a placing, a lane change or a blink.
  engine::Vector3 turnRotation{0.0f, 5.0f, 0.0f};  // only y (degrees of yaw) is used
  engine::Ref<engine::GameObject> headlights;
  engine::Ref<engine::GameObject> tailLights;
  engine::Ref<engine::GameObject> leftFrontBlinker;
  engine::Ref<engine::GameObject> rightFrontBlinker;
  engine::Ref<engine::GameObject> leftRearBlinker;
  engine::Ref<engine::GameObject> rightRearBlinker;
};

}  // namespace game
