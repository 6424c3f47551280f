/*
 * Extends a touch surface with two exchangeable components, an action and an animation. Awake
 * resolves both, preferring ones already on the object and otherwise having the factories add them
 * by type. Touch events then pass through the base class before reaching the action. The animation
 * is created and destroyed here but not driven by these handlers.
 */
#include "src/touchui/button.hpp"

#include <string>

namespace game {

void Button::Awake() {
  TouchSurface::Awake();
  engine::GameObject& object = GetGameObject();
  buttonAnimation_ = object.GetComponent<game::ButtonAnimation>();
  buttonAction_ = object.GetComponent<game::ButtonAction>();
  // The configured type counts only when the object carries no such component, so one placed by
  // hand wins. The result can still be null for a type the factory does not know.
  if (!buttonAnimation_) buttonAnimation_ = ButtonAnimationFactory::Get(buttonAnimationType, *this);
  if (!buttonAction_) buttonAction_ = ButtonActionFactory::Get(buttonActionType, *this);
}

void Button::HandleTouchDown(ObserverTouch& touch) {
  TouchSurface::HandleTouchDown(touch);
  // The action is fetched again on each event and may be missing; the touch is then handled by the
  // base class alone.
  if (game::ButtonAction* action = buttonAction_.Get()) action->TouchDown();
}

void Button::HandleTouchTap(ObserverTouch& touch) {
  TouchSurface::HandleTouchTap(touch);
  if (game::ButtonAction* action = buttonAction_.Get()) action->TouchTap();
}

void Button::HandleTouchUp(ObserverTouch& touch) {
  TouchSurface::HandleTouchUp(touch);
  if (game::ButtonAction* action = buttonAction_.Get()) action->TouchUp();
}

void Button::DestronAction() {
  // Destroys the component at once rather than at the end of the frame, so code running after this
  // call must not use a pointer obtained earlier.
  if (game::ButtonAction* action = buttonAction_.Get()) engine::DestroyImmediate(action);
}

void Button::DestroyAnimation() {
  if (game::ButtonAnimation* animation = buttonAnimation_.Get()) engine::DestroyImmediate(animation);
}

ButtonAction* ButtonActionFactory::Get(ButtonActionType type, Button& button) {
  engine::GameObject& object = button.GetGameObject();
  switch (type) {
    case ButtonActionType::Delayed:
      // The new component is added to the button's own object, which owns it; callers must not
      // delete the returned pointer.
      return object.AddComponent<DelayedButtonAction>();
    case ButtonActionType::Switch:
      return object.AddComponent<SwitchButtonAction>();
    case ButtonActionType::Hold:
      return object.AddComponent<HoldButtonAction>();
  }
  // Reached when the stored number matches no case; the button then works without an action.
  engine::Debug::LogWarning("Creation of " + std::to_string(static_cast<int>(type)) + " not defined");
  return nullptr;
}

ButtonAnimation* ButtonAnimationFactory::Get(ButtonAnimationType type, Button& button) {
  engine::GameObject& object = button.GetGameObject();
  switch (type) {
    case ButtonAnimationType::Scaling:
      return object.AddComponent<ScalingButtonAnimation>();
    case ButtonAnimationType::SpriteAnimation:
      return object.AddComponent<SpriteButtonAnimation>();
    case ButtonAnimationType::Enabling:
      return object.AddComponent<EnablingButtonAnimation>();
  }
  // An unknown animation type gives null without a warning, unlike the action factory.
  return nullptr;
}

}  // namespace game
