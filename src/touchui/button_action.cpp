/*
 * Turns presses, taps and releases into a button's events and its pressed or released look. Waking
 * fills in whichever reference was left unset, and the shared helpers quietly skip a missing
 * button or animation. The action kinds differ in when they call those helpers: at once, after a
 * wait, or on a change of state.
 */
#include "src/touchui/button_action.hpp"

#include "src/touchui/button.hpp"

namespace game {

void ButtonAction::Awake() {
  if (!button) button = GetGameObject().GetComponent<Button>();
  if (!buttonAnimation) {
    for (const auto& component : GetGameObject().Components())
      if (dynamic_cast<IButtonAnimation*>(component.get())) {
        buttonAnimation = component.get();
        break;
      }
  }
}

IButtonAnimation* ButtonAction::Animation() const { return dynamic_cast<IButtonAnimation*>(buttonAnimation.Get()); }

void ButtonAction::EnableAnimation() const {
  if (IButtonAnimation* animation = Animation()) animation->Enable();
}

void ButtonAction::DisableAnimation() const {
  if (IButtonAnimation* animation = Animation()) animation->Disable();
}

void ButtonAction::RaiseButtonDown() const {
  if (Button* owner = button.Get()) owner->OnButtonDown();
}

void ButtonAction::RaiseButtonUp() const {
  if (Button* owner = button.Get()) owner->OnButtonUp();
}

void DelayedButtonAction::TouchTap() {
  if (isWaiting) return;
  EnableAnimation();
  StartRoutine("WaitAndSwitch", WaitAndSwitch());
}

engine::Routine DelayedButtonAction::WaitAndSwitch() {
  isWaiting = true;
  const float started = engine::Time::RealtimeSinceStartup();
  while (engine::Time::RealtimeSinceStartup() - started <= actionDelay) co_await engine::NextFrame{};
  isWaiting = false;
  RaiseButtonUp();
  DisableAnimation();
}

void HoldButtonAction::TouchDown() {
  RaiseButtonDown();
  EnableAnimation();
}

void HoldButtonAction::TouchUp() {
  RaiseButtonUp();
  DisableAnimation();
}

// The state is stored before the event because SwitchButtonCommand reads State() while handling
// ButtonUp.
void SwitchButtonAction::SetState(bool state) {
  state_ = state;
  SetButtonVisualState();
  RaiseButtonUp();
}

void SwitchButtonAction::SetStateWithoutEvent(bool state) {
  state_ = state;
  SetButtonVisualState();
}

void SwitchButtonAction::SetButtonVisualState() { state_ ? EnableAnimation() : DisableAnimation(); }

}  // namespace game
