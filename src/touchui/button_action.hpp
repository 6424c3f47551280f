#pragma once

#include "engine/engine.hpp"
#include "src/touchui/button_animation.hpp"

namespace game {

class Button;

// Base of the button action kinds: decides when the button raises ButtonDown and ButtonUp.
class ButtonAction : public engine::Component {
 public:
  engine::Ref<Button> button;  // else the Button of the same object
  // The first component of the object implementing IButtonAnimation, when unset.
  engine::Ref<engine::Component> buttonAnimation;

  virtual void TouchDown() {}
  virtual void TouchTap() {}
  virtual void TouchUp() {}

  void Awake() override;

 protected:
  // The animation, or null (the action then skips Enable and Disable).
  [[nodiscard]] IButtonAnimation* Animation() const;
  void EnableAnimation() const;
  void DisableAnimation() const;
  void RaiseButtonDown() const;
  void RaiseButtonUp() const;
};

// ButtonDown at the press; a tap enables the look and, `actionDelay` seconds of real time later,
// raises ButtonUp and disables it ("WaitAndSwitch"). Taps while waiting are ignored.
class DelayedButtonAction : public ButtonAction {
 public:
  bool isWaiting = false;
  float actionDelay = 0.2f;  // seconds of real time

  void TouchDown() override { RaiseButtonDown(); }
  void TouchTap() override;

 private:
  engine::Routine WaitAndSwitch();
};

// ButtonDown and the pressed look at the press; ButtonUp and the released look at every release.
class HoldButtonAction : public ButtonAction {
 public:
  void TouchDown() override;
  void TouchUp() override;
};

// An on/off switch: ButtonDown at the press; a tap flips the state, shows it and raises ButtonUp.
// At its first update it takes `defaultState` and raises ButtonUp, so listeners learn it.
class SwitchButtonAction : public ButtonAction {
 public:
  bool defaultState = false;

  [[nodiscard]] bool State() const { return state_; }
  void SetState(bool state);
  void SetStateWithoutEvent(bool state);
  virtual void SetButtonVisualState();

  void TouchDown() override { RaiseButtonDown(); }
  void TouchTap() override { SetState(!state_); }
  void Start() override { SetState(defaultState); }

 private:
  bool state_ = false;
};

}  // namespace game
