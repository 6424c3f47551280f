#pragma once

#include "app/command_line.hpp"

namespace app {

// Runs `overtake play`: starts the application, plays one level with the chosen input and
// prints the run's events and a summary. Returns the process exit status.
int RunPlay(const PlayOptions& options);

}  // namespace app
