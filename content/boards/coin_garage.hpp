#pragma once

#include <array>

#include "engine/engine.hpp"

namespace content {

// The coin garage on the menu's vehicle board: the bike chooser with its models, the parameter
// bars, and the three tabs (paints "Color1".."Color8", wheel sets "Wheel1".."Wheel8", the upgrade
// screen's boost upgrades and pre-race boosts). `ride` and `buy` are the board's buttons that the
// chooser shows for a bought and a locked bike; `tabButtons` open the paint, wheels and upgrades
// tabs.
void BuildCoinGarage(engine::GameObject& board, engine::GameObject& ride, engine::GameObject& buy,
                     const std::array<engine::GameObject*, 3>& tabButtons);

}  // namespace content
