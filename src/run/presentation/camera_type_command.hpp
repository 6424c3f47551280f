#pragma once

#include "src/touchui/button_command.hpp"

namespace game {

// The camera switch: the chase camera follows the vehicle sideways while the switch is on and
// holds its sideways position while it is off.
class CameraTypeCommand : public SwitchButtonCommand {
 public:
  void HandleSwitch(Button& pressed, bool state) override;
};

}  // namespace game
