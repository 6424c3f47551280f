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

// How the chase camera follows the bike: sideways with it, or (after the player taps the
// camera switch) from a fixed sideways place.
enum class CameraMode { Follow, Fixed };
// What the player does on the game-over screen.
enum class GameOverPolicy {
  Wait,      // lets the continue countdown run out (Menu at level 1, which has no countdown)
  Menu,      // taps Menu
  Restart,   // taps Restart while runs remain, else Menu
  Continue,  // taps Continue once (from level 2 on), then waits
};

// How the device's rewarded video behaves.
enum class VideoPolicy {
  Watch,  // ready, watched to the end
  Close,  // ready, closed early
  None,   // never ready
};

// How the user answers the consent questions.
enum class ConsentPolicy {
  Grant,  // accepts the privacy pop-up when it shows
  Deny,   // a returning user whose stored answers deny analytics and profiling
  Wait,   // never answers
};

// What the ad network has to show.
enum class AdsPolicy {
  Fill,    // loads succeed
  NoFill,  // nothing loads
  Fail,    // loads succeed, shows fail to display
};

// What the attribution SDK answers about the install.
enum class AttributionPolicy {
  Organic,  // an organic install
  Paid,     // a non-organic install from the media source "stand_in_network", campaign "stand_in_campaign"
  None,     // no answer (the SDK's 10 s time-out: "unknown")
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
  std::optional<int> level;          // written as the saved level before the start
  std::optional<int> vehicle;        // the bike to ride (default: the saved one)
  InputMode input = InputMode::Auto;
  CameraMode camera = CameraMode::Follow;
  std::uint64_t randomSeed = 1;
  std::string dataFolder;            // empty: a folder under the user's data directory
  float seconds = 0.0f;              // limit in game seconds (0: none)
  float hudSeconds = 0.0f;           // print the board HUD every this many game seconds (0: never)
  std::string locale;                // the device locale "LL" or "LL-CC" (empty: en-US)
  bool quiet = false;
  bool json = false;
  std::string adServer;              // the cross-promotion ad server's address (empty: none)
  int runs = 1;
  GameOverPolicy gameOver = GameOverPolicy::Wait;
  VideoPolicy video = VideoPolicy::None;
  float qte = -1.0f;                 // real seconds after the reward event starts to tap it (<0: none)
  std::vector<std::pair<std::string, std::string>> remote;  // remote configuration values
  std::string remoteConfigFile;      // a JSON object answered to every remote-config fetch
  ConsentPolicy consent = ConsentPolicy::Grant;
  AdsPolicy ads = AdsPolicy::Fill;
  bool phoneMaker = false;           // the phone maker's store build on a device with only its services
  AttributionPolicy attribution = AttributionPolicy::Organic;
  World world = World::Track;
  SteerMode steer = SteerMode::Buttons;
  bool steerGiven = false;
};

// One step of `garage`: an action name and, for those that take one, its argument.
struct GarageAction {
  std::string name;
  std::string argument;  // empty for actions without one
  int number = 0;        // the argument of `vehicle`, `character` and `claim`

  // "name" or "name argument".
  [[nodiscard]] std::string Label() const { return argument.empty() ? name : name + " " + argument; }
};

struct GarageOptions {
  std::string dataFolder;  // empty: the default folder, as for play
  std::uint64_t randomSeed = 1;
  bool json = false;
  VideoPolicy video = VideoPolicy::None;
  std::vector<GarageAction> actions;
};

enum class Command { Play, Garage };

struct CommandLine {
  bool help = false;
  Command command = Command::Play;
  PlayOptions play;
  GarageOptions garage;
  std::string error;  // set when the arguments are not understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
const char* InputModeName(InputMode mode);
const char* GameOverPolicyName(GameOverPolicy policy);
const char* VideoPolicyName(VideoPolicy policy);
const char* ConsentPolicyName(ConsentPolicy policy);
const char* AdsPolicyName(AdsPolicy policy);
const char* AttributionPolicyName(AttributionPolicy policy);
const char* SteerModeName(SteerMode mode);

}  // namespace app
