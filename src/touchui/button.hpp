#pragma once

#include "engine/engine.hpp"
#include "src/touchui/button_action.hpp"
#include "src/touchui/button_animation.hpp"
#include "src/touchui/touch_surface.hpp"

namespace game {

enum class ButtonActionType { Delayed = 0, Switch = 1, Hold = 2 };
enum class ButtonAnimationType { Scaling = 0, SpriteAnimation = 1, Enabling = 2 };

// A toolkit button: a touch surface whose action component raises ButtonDown and ButtonUp and
// whose animation component shows the look. Missing components of the kinds chosen here are
// added when the button is created (the animation first, so the action finds it).
class Button : public TouchSurface {
 public:
  using ButtonEvent = engine::Event<Button&>;

  ButtonActionType buttonActionType = ButtonActionType::Delayed;
  ButtonAnimationType buttonAnimationType = ButtonAnimationType::Scaling;

  ButtonEvent ButtonDown{"Button.ButtonDown"};
  ButtonEvent ButtonUp{"Button.ButtonUp"};

  [[nodiscard]] game::ButtonAction* ButtonAction() const { return buttonAction_.Get(); }
  void SetButtonAction(game::ButtonAction* action) { buttonAction_ = action; }
  [[nodiscard]] game::ButtonAnimation* ButtonAnimation() const { return buttonAnimation_.Get(); }
  void SetButtonAnimation(game::ButtonAnimation* animation) { buttonAnimation_ = animation; }

  void OnButtonDown() { ButtonDown.Raise(*this); }
  void OnButtonUp() { ButtonUp.Raise(*this); }
  // Destroy the action or the animation at once, when present.
  void DestronAction();
  void DestroyAnimation();

  void HandleTouchDown(ObserverTouch& touch) override;
  void HandleTouchUp(ObserverTouch& touch) override;
  void HandleTouchTap(ObserverTouch& touch) override;
  void Awake() override;

 private:
  engine::Ref<game::ButtonAction> buttonAction_;
  engine::Ref<game::ButtonAnimation> buttonAnimation_;
};

// Adds the action component of a kind to the button's object; an unknown kind logs
// "Creation of <value> not defined" and gives null.
class ButtonActionFactory {
 public:
  static ButtonAction* Get(ButtonActionType type, Button& button);
};

// Adds the animation component of a kind; an unknown kind gives null without a message.
class ButtonAnimationFactory {
 public:
  static ButtonAnimation* Get(ButtonAnimationType type, Button& button);
};

// Marker types without behaviour of their own.
class StateControll : public Button {};
class EnablingStateControll : public StateControll {};
class ButtonGroup : public engine::Component {};

}  // namespace game
