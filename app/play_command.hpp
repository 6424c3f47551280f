#pragma once

#include <cstdio>

#include "app/command_line.hpp"

namespace app {

// Runs `overtake play`: starts the application, plays one level with the chosen input and
// prints the run's events and a summary to `out`. Returns the process exit status.
int RunPlay(const PlayOptions& options, std::FILE* out = stdout);

}  // namespace app
