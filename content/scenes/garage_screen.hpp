#pragma once

#include "engine/engine.hpp"

namespace game {
class UserInterface;
}

namespace content {

// The main screen's garage: the vehicle and character lists, the stat bars, the prices, the play,
// try, unlock and upgrade buttons and the diamond counter, wired to `screens`.
void BuildGarage(engine::GameObject& main, game::UserInterface& screens);

}  // namespace content
