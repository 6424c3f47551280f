#pragma once

#include "engine/core/game_object.hpp"

namespace game {

// Sets the own active flag of `root` and of every object below it ("with all its parts").
// Activating sets the children first, so the tree wakes once when the root turns on;
// deactivating turns the root off first.
void SetActiveWithChildren(engine::GameObject& root, bool active);

}  // namespace game
