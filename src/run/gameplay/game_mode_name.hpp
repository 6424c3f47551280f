#pragma once

#include <string>

#include "src/run/flow/game_mode.hpp"

namespace game {

// "OneWay", "TwoWay", "TimeTrial", "FreeRide": the settings key of the mode's best score; the
// number as text for any other value.
std::string GameModeName(GameMode mode);

}  // namespace game
