/*
 * Controls enter themselves in the input manager's registry and keep a value for it to read, eased
 * each frame for steering and switched by button events for the held kinds.
 */
#include "src/world/input_controll.hpp"

#include "src/run/gameplay/gameplay_state.hpp"

namespace game {

void InputControll::OnCreated() { Register(); }

void InputControll::Register() {
  if (InputManager* manager = InputManager::Instance()) manager->RegisterControll(this);
}

void ButtonSteer::OnCreated() {
  if (GameplayState* state = GameplayState::Instance()) state->SteerStateChange.Add(this, &ButtonSteer::ChangeSteerState);
}

void ButtonSteer::Update() {
  if (lockSteer) {
    // With the target cleared, the value eases back to 0 after the unlock until a button sets a
    // new target.
    targetValue = 0;
    return;
  }
  const auto target = static_cast<float>(targetValue);
  if (value_ == target) return;
  const float dt = engine::Time::DeltaTime();
  const float rate = targetValue != 0 ? dt * 7.0f * increaseSpeed : dt * decreaseSpeed;
  // At a frame time of 0.02 the rate toward 1 is 0.02 x 7 x 1.2 = 0.168, so the value goes 0,
  // 0.168, 0.308.
  value_ = engine::Mathf::Lerp(value_, target, rate);
}

void HeldButtonControll::Start() {
  Button* button = jumpButton.Get();
  if (!button) return;
  button->ButtonDown.Add(this, [this](Button&) { value_ = 1.0f; });
  button->ButtonUp.Add(this, [this](Button&) { value_ = 0.0f; });
}

}  // namespace game
