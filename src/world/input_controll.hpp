#pragma once

#include "engine/engine.hpp"
#include "src/touchui/button.hpp"
#include "src/world/input_manager.hpp"

namespace game {

// An on-screen control of the lane-block world's driving input: an action kind and a current
// value. It registers with the input manager when its object is created and each time it is
// enabled, so a control enabled later takes over its action.
class InputControll : public engine::Component {
 public:
  void Awake() override { OnCreated(); }
  void OnEnable() override { Register(); }

  [[nodiscard]] float Value() const { return value_; }

  InputAction inputAction = InputAction::Throttle;

 protected:
  virtual void OnCreated();
  void Register();
  float value_ = 0.0f;
};

// The steering value, easing toward the target the steering buttons set (-1, 0 or +1): toward a
// non-zero target at frame time x 7 x `increaseSpeed` of the gap per frame, back to 0 at frame
// time x `decreaseSpeed`. While the run locks the steering the target is 0 and the value stays.
class ButtonSteer : public InputControll {
 public:
  ButtonSteer() { inputAction = InputAction::Steer; }

  void Update() override;

  void SetValue(int val) { targetValue = val; }
  void ChangeSteerState(bool locked) { lockSteer = locked; }

  int targetValue = 0;
  float increaseSpeed = 1.2f;
  float decreaseSpeed = 2.8f;
  bool lockSteer = false;

 protected:
  // Only follows the run's steering lock; it registers when enabled.
  void OnCreated() override;
};

// A control that holds 1 while its toolkit button (`jumpButton`, for either kind) is down and 0
// after it comes up; it follows the button from its start.
class HeldButtonControll : public InputControll {
 public:
  void Start() override;

  engine::Ref<Button> jumpButton;
};

class JumpControll : public HeldButtonControll {
 public:
  JumpControll() { inputAction = InputAction::Jump; }
};

class ThrottleControll : public HeldButtonControll {
 public:
  ThrottleControll() { inputAction = InputAction::Throttle; }
};

}  // namespace game
