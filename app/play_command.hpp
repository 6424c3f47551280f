#pragma once

#include "app/command_line.hpp"

namespace app {

// Runs `overtake play`: starts the application, steps frames and prints the summary.
int RunPlay(const PlayOptions& options);

}  // namespace app
