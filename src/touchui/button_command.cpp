/*
 * Runs a job when a button fires, such as loading a scene, opening a URL or changing a setting.
 * Waking subscribes the command to the button's events, and each kind overrides a handler. Switch
 * commands go one step further: their ButtonUp handler finds the switch action and passes its
 * state to HandleSwitch.
 */
#include "src/touchui/button_command.hpp"

#include <string_view>

#include "platform/url/url_opener.hpp"
#include "src/world/input_manager.hpp"

namespace game {

namespace {

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kSpace);
  // Blank text must return here, as substr throws when its start is npos. Otherwise " ab " has
  // first 1 and last 2, giving a length of 2. The result is a view into `text`, which must outlive
  // it.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

void ButtonCommand::Awake() {
  button = GetGameObject().GetComponent<Button>();
  if (Button* source = button.Get()) {
    // The handlers are virtual, so these base-class pointers still reach the override of the
    // derived command.
    source->ButtonUp.Add(this, &ButtonCommand::HandleButtonButtonUp);
    source->ButtonDown.Add(this, &ButtonCommand::HandleButtonButtonDown);
  }
}

SwitchButtonAction* SwitchButtonCommand::SwitchAction() {
  // A failed lookup is not cached, so an action set on the button later is still found.
  if (!switchAction)
    if (Button* source = button.Get()) switchAction = dynamic_cast<SwitchButtonAction*>(source->ButtonAction());
  return switchAction.Get();
}

void SwitchButtonCommand::HandleButtonButtonUp(Button& pressed) {
  ButtonCommand::HandleButtonButtonUp(pressed);
  SwitchButtonAction* action = SwitchAction();
  if (!action) {
    if (!missingSwitchReported_)
      engine::Debug::LogWarning("SwitchButtonCommand: the button of \"" + Name() +
                                "\" has no switch action; the command does nothing");
    missingSwitchReported_ = true;
    return;
  }
  HandleSwitch(pressed, action->State());
}

void LoadLevelCommand::HandleButtonButtonUp(Button&) { engine::Engine::Current().LoadScene(sceneName); }

void OpenURLCommand::HandleButtonButtonUp(Button&) { platform::OpenURL(Trimmed(url)); }

void SwitchObjectCommand::HandleSwitch(Button&, bool state) {
  if (engine::GameObject* on = stateOn.Get()) on->SetActive(state);
  if (engine::GameObject* off = stateOff.Get()) off->SetActive(!state);
}

void SteerinTypeCommand::HandleSwitch(Button&, bool state) {
  if (InputManager* input = InputManager::Instance())
    input->SetSteerType(state ? game::SteerType::Accelerometer : game::SteerType::Buttons);
}

}  // namespace game
