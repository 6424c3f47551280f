#pragma once

#include <string_view>

#include "src/screens/boards/board_types.hpp"

namespace engine {
class Collider;
}
namespace game {
class GuiController;
}

namespace content {

// The legacy boards of a game scene, under its board router ("GuiController"): the twelve
// boards with their buttons named as the router's command table reads them, the game-over
// statistics, the level chooser, the continue offer's captions, the promo-icon placer; and the
// board HUD under the HUD root: the run's counters, the boost timers, the speed and the level
// progress. Built after the world-space GUI, whose camera the boards are seen through.
void BuildGameBoards();

// The button named `name` on a board of the router (the host presses it through the command
// table); null when the board has none.
engine::Collider* GameBoardButton(const game::GuiController& router, game::GameBoardType board, std::string_view name);

}  // namespace content
