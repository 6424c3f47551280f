#pragma once

#include <cstdio>

#include "app/command_line.hpp"

namespace app {

// Runs `overtake garage`: starts the application as `play` does, lets the menu settle, applies
// the actions through the screens' own operations and prints what each changed in the settings
// store, then the wallet and the garage, boost and quest state (`--json`: one object). Returns 0,
// 1 at level 1 (the game goes straight into the first run) or 2 for a button that is not there.
int RunGarage(const GarageOptions& options, std::FILE* out = stdout);

}  // namespace app
