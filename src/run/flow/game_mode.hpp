#pragma once

#include <cstdint>

namespace game {

// The game mode of a run; its name is also the key of the mode's best score.
enum class GameMode : std::int32_t { OneWay = 0, TwoWay = 1, TimeTrial = 2, FreeRide = 3 };

}  // namespace game
