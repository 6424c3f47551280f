#pragma once

#include <cstdio>
#include <filesystem>

#include "app/command_line.hpp"

namespace app {

// Runs `overtake play --world lanes`: the authored lane-block world for `options.seconds` of game
// time (60 by default), steered and fired by the chosen input, then leaves the run.
int RunLanePlay(const PlayOptions& options, const std::filesystem::path& data, std::FILE* out);

}  // namespace app
