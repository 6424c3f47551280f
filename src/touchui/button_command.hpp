#pragma once

#include <string>

#include "engine/engine.hpp"
#include "src/touchui/button.hpp"

namespace game {

// A component beside a Button that does one job when the button fires: it listens to the
// button's ButtonDown and ButtonUp from its creation on (both handlers are empty here). The
// command and its button live and die together.
class ButtonCommand : public engine::Component {
 public:
  virtual void HandleButtonButtonDown(Button&) {}
  virtual void HandleButtonButtonUp(Button&) {}

  void Awake() override;

 protected:
  engine::Ref<Button> button;
};

// A command for an on/off switch: after each ButtonUp it calls HandleSwitch with the switch's
// state. On a button whose action is not a switch it warns (once) and never calls HandleSwitch.
class SwitchButtonCommand : public ButtonCommand {
 public:
  // The button's action as a switch, looked up on the first read that finds one and cached.
  [[nodiscard]] SwitchButtonAction* SwitchAction();

  void HandleButtonButtonUp(Button& pressed) override;
  virtual void HandleSwitch(Button&, bool) {}

 protected:
  engine::Ref<SwitchButtonAction> switchAction;

 private:
  bool missingSwitchReported_ = false;
};

// Loads the scene named `sceneName`, replacing the current one.
class LoadLevelCommand : public ButtonCommand {
 public:
  std::string sceneName;
  void HandleButtonButtonUp(Button& pressed) override;
};

// Opens `url`, without white space at either end, through the platform's URL opener.
class OpenURLCommand : public ButtonCommand {
 public:
  std::string url;
  void HandleButtonButtonUp(Button& pressed) override;
};

// Shows `stateOn` while the switch is on and `stateOff` while it is off.
class SwitchObjectCommand : public SwitchButtonCommand {
 public:
  engine::Ref<engine::GameObject> stateOn;
  engine::Ref<engine::GameObject> stateOff;
  void HandleSwitch(Button& pressed, bool state) override;
};

// Steers with the accelerometer while the switch is on, with the buttons while it is off.
class SteerinTypeCommand : public SwitchButtonCommand {
 public:
  void HandleSwitch(Button& pressed, bool state) override;
};

}  // namespace game
