#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct PlayOptions {
  std::optional<int> frames;          // frames to step (empty: until the run ends)
  float seconds = 0.0f;               // limit in game seconds (0: none)
  std::uint64_t randomSeed = 1;
  std::string dataFolder;             // empty: a folder under the user's data directory
  bool quiet = false;
  bool json = false;
};

struct CommandLine {
  bool help = false;
  PlayOptions play;
  std::string error;  // set when the arguments are not understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
