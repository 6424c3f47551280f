#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// How the headless player works the screen.
enum class InputMode {
  Hold,     // the finger stays on the screen
  Release,  // the finger never touches it
  Auto,     // presses and releases to pass traffic, from what a player sees ahead
};

// Which road `play` drives.
enum class World {
  Track,  // a level of the game (the default)
  Lanes,  // the authored lane-block world "LaneWorld"
};

// How the lane-block world's bike is steered.
enum class SteerMode {
  Buttons,  // the on-screen steering buttons
  Tilt,     // the accelerometer, through the steering-type switch
};

struct PlayOptions {
  std::optional<int> level;          // the level to play (default: the saved level)
  std::optional<int> vehicle;        // the bike to ride (default: the saved one)
  InputMode input = InputMode::Auto;
  std::uint64_t randomSeed = 1;
  std::string dataFolder;            // empty: a folder under the user's data directory
  float seconds = 0.0f;              // limit in game seconds (0: none)
  std::string locale;                // the device locale "LL" or "LL-CC" (empty: en-US)
  bool quiet = false;
  bool json = false;
  World world = World::Track;
  SteerMode steer = SteerMode::Buttons;
  bool steerGiven = false;
};

struct CommandLine {
  bool help = false;
  PlayOptions play;
  std::string error;  // set when the arguments are not understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
const char* InputModeName(InputMode mode);
const char* SteerModeName(SteerMode mode);

}  // namespace app
