/*
 * Turns the program's arguments into a CommandLine and holds the help text and the printable names
 * of the policies. ParseCommandLine looks at the first word, passes garage's words to ParseGarage
 * and reads play's options itself. Both work from left to right and stop at the first bad word
 * with a message in command.error. What was read before that stays in the result, so a caller has
 * to look at the error before using the options.
 */
#include "app/command_line.hpp"

#include "src/foundation/values/values.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <iterator>
#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

// Succeeds only when the whole text is one number: "12x" stops at the x and fails, as do an empty
// text, a leading space or plus sign, and a value too large for T. A failure may still have
// changed `out`, since "12x" stores 12 before the end is compared.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The parser does not use these names: --input compares its own literals, so a renamed mode has to
// be changed in both places.
const char* InputModeName(InputMode mode) {
  switch (mode) {
    case InputMode::Hold: return "hold";
    case InputMode::Release: return "release";
    case InputMode::Auto: return "auto";
  }
  // Reached only by a value that is none of the enumerators. The switch has no default, so
  // compilers can warn when a new enumerator lacks a case.
  return "auto";
}

// These strings are also the words that --game-over accepts, because the parser compares its
// argument with each name. Changing one changes the command line, and a new policy must join the
// parser's list as well as this switch.
const char* GameOverPolicyName(GameOverPolicy policy) {
  switch (policy) {
    case GameOverPolicy::Wait: return "wait";
    case GameOverPolicy::Menu: return "menu";
    case GameOverPolicy::Restart: return "restart";
    case GameOverPolicy::Continue: return "continue";
  }
  return "wait";
}

// Shared with play's --video, which matches its argument against these names; garage's --video
// compares literals of its own.
const char* VideoPolicyName(VideoPolicy policy) {
  switch (policy) {
    case VideoPolicy::Watch: return "watch";
    case VideoPolicy::Close: return "close";
    case VideoPolicy::None: return "none";
  }
  return "none";
}

// --consent finds its policy by comparing against these names, so each must stay different from
// the others.
const char* ConsentPolicyName(ConsentPolicy policy) {
  switch (policy) {
    case ConsentPolicy::Grant: return "grant";
    case ConsentPolicy::Deny: return "deny";
    case ConsentPolicy::Wait: return "wait";
  }
  return "grant";
}

// --ads accepts exactly these spellings, through the list of policies in its branch of the parser.
const char* AdsPolicyName(AdsPolicy policy) {
  switch (policy) {
    case AdsPolicy::Fill: return "fill";
    case AdsPolicy::NoFill: return "nofill";
    case AdsPolicy::Fail: return "fail";
  }
  return "fill";
}

// Also the spellings that --attribution accepts; the parser's list there decides which of them can
// be chosen.
const char* AttributionPolicyName(AttributionPolicy policy) {
  switch (policy) {
    case AttributionPolicy::Organic: return "organic";
    case AttributionPolicy::Paid: return "paid";
    case AttributionPolicy::None: return "none";
  }
  return "organic";
}

// Whatever is not Tilt is named "buttons", so a third mode would need its own case here.
const char* SteerModeName(SteerMode mode) { return mode == SteerMode::Tilt ? "tilt" : "buttons"; }

// Option names, ranges and defaults are repeated here by hand and nothing ties them to the parser,
// so a change there needs the same change here. The literals join into one string, which is why
// each line carries its own line break.
std::string UsageText() {
  return "usage: overtake play [options]\n"
         "       overtake garage [--data DIR] [--seed N] [--json] [--video watch|close] [ACTION [ARG]]...\n"
         "       overtake --help\n"
         "\n"
         "Plays the game headless from the menu, tapping its buttons, and prints the screens,\n"
         "taps and run events and a summary.\n"
         "\n"
         "options of play:\n"
         "  --level N         write N as the saved level before the start (progress is saved)\n"
         "  --runs K          runs to play (default 1)\n"
         "  --game-over P     on the game-over screen: wait (default), menu, restart or continue\n"
         "  --video V         the device's rewarded video: watch, close or none (default)\n"
         "  --qte S           tap the level reward's quick-time event S real seconds after it\n"
         "                    starts (then Collect only after a closed video)\n"
         "  --remote KEY=VAL  a remote configuration value (repeatable)\n"
         "  --remote-config F a JSON object answered to every remote-config fetch (--remote\n"
         "                    values laid over it)\n"
         "  --consent C       grant (default: accept the privacy pop-up), deny (a returning user\n"
         "                    who denied analytics and profiling) or wait (never answer)\n"
         "  --ads A           the ad network: fill (default), nofill or fail (shows fail)\n"
         "  --phone-maker     the phone maker's store build on a device with only its services\n"
         "                    (its ads serve; no analytics)\n"
         "  --attribution A   the install's attribution: organic (default), paid or none\n"
         "  --vehicle N       bike to ride, 0 to 9 (default: the saved one)\n"
         "  --input MODE      hold, release or auto (default auto: passes traffic)\n"
         "  --camera MODE     follow or fixed (default follow); fixed taps the camera switch\n"
         "                    once the game has started\n"
         "  --seed N          starting value of the random generator (default 1)\n"
         "  --data DIR        folder of the settings store and saved files\n"
         "                    (default: $XDG_DATA_HOME/overtake or ~/.local/share/overtake)\n"
         "  --seconds S       stop after S seconds of game time (lanes: default 60)\n"
         "  --hud S           print the board HUD's shown counters every S game seconds\n"
         "  --ad-server URL   ask this cross-promotion ad server for ads and show one interstitial\n"
         "  --world W         track (default: a level) or lanes (the lane-block world)\n"
         "  --steer S         lanes only: buttons (default) or tilt (the accelerometer)\n"
         "  --locale LL-CC    the device's language and country (default en-US)\n"
         "  --quiet           print only the summary\n"
         "  --json            print only the summary, as one JSON object\n"
         "  --help            show this text\n"
         "\n"
         "garage starts the game as play does, lets the menu settle and applies the actions in\n"
         "order, printing the saved values each one changed, then the wallet, the garage, the\n"
         "boosts and the quests (not at level 1, which goes straight into the first run):\n"
         "  vehicle N, character N   select a vehicle (0-9) or a character (0-10)\n"
         "  unlock-vehicle, unlock-character   buy the selected one with diamonds\n"
         "  upgrade-vehicle          upgrade the selected vehicle with diamonds\n"
         "  upgrade-vehicle-video    upgrade it for a rewarded video\n"
         "  try-character            wear the selected character for one run, for a video\n"
         "  press NAME               press a button of the coin menus (UpgradeSpeed, Color3, ...)\n"
         "  quests                   open the quests window\n"
         "  claim K                  claim the quest of slot K (from 0) when it can be claimed\n";
}

namespace {

// `garage`'s options and actions; an unknown action or a bad argument is an error.
void ParseGarage(const std::vector<std::string>& args, CommandLine& command) {
  GarageOptions& garage = command.garage;
  // The actions that take no argument. The ones that take one have their own branch below, so an
  // action belongs in one place or the other.
  static const char* const kPlain[] = {"unlock-vehicle", "upgrade-vehicle", "upgrade-vehicle-video",
                                       "unlock-character", "try-character", "quests"};
  // Starts at 1 because args[0] is the word "garage" itself.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    // Must be known before `i` moves on: the branches below step onto the next word only after
    // this test.
    const bool hasNext = i + 1 < args.size();
    if (word == "--help" || word == "-h") {
      command.help = true;
    } else if (word == "--json") {
      garage.json = true;
    } else if (word == "--data" || word == "--seed" || word == "--video") {
      // Only a missing or empty value is refused. The next word is taken whatever it looks like,
      // so "--data --json" names a folder called "--json".
      if (!hasNext || args[i + 1].empty()) {
        command.error = "option " + word + " needs a value";
        return;
      }
      // `word` refers to the element of args and not to the index, so it still names the option in
      // the messages after `i` has moved.
      const std::string& text = args[++i];
      if (word == "--data") {
        garage.dataFolder = text;
      } else if (word == "--seed") {
        if (!ParseNumber(text, garage.randomSeed)) {
          command.error = "--seed needs a whole number of at least 0, not \"" + text + "\"";
          return;
        }
      } else if (text == "watch" || text == "close") {
        // "none", which play accepts for the same option, ends in the error below.
        garage.video = text == "watch" ? VideoPolicy::Watch : VideoPolicy::Close;
      } else {
        command.error = "--video needs watch or close, not \"" + text + "\"";
        return;
      }
    } else if (word == "vehicle" || word == "character" || word == "claim" || word == "press") {
      if (!hasNext) {
        command.error = "action " + word + " needs " + (word == "press" ? "a button name" : "a number");
        return;
      }
      // The number stays 0 for press, whose argument is a name and is not parsed; nothing here
      // checks that such a button exists.
      GarageAction action{word, args[++i], 0};
      if (word != "press" && !ParseNumber(action.argument, action.number)) {
        command.error = "action " + word + " needs a whole number, not \"" + action.argument + "\"";
        return;
      }
      // The highest quest slot is known once the menu is up; the command checks it then.
      const int last = word == "vehicle" ? game::Values::kVehicleCount - 1
                       : word == "character" ? game::Values::kCharacterCount - 1
                                             : INT_MAX;
      // For claim the upper bound is INT_MAX, so only a negative slot can fail here. For the other
      // two, the bound is one below the count: 10 vehicles would allow 0 to 9.
      if (word != "press" && (action.number < 0 || action.number > last)) {
        command.error = "action " + word + " needs " +
                        (word == "claim" ? std::string("a quest slot from 0")
                                         : "a " + word + " number from 0 to " + std::to_string(last)) +
                        ", not " + action.argument;
        return;
      }
      // Appended in the order typed, which the usage text promises is the order in which they are
      // applied.
      garage.actions.push_back(std::move(action));
    } else if (std::find(std::begin(kPlain), std::end(kPlain), word) != std::end(kPlain)) {
      garage.actions.push_back({word, {}, 0});
    } else {
      command.error = "unknown garage action \"" + word + "\"";
      return;
    }
  }
}

}  // namespace

// Reports problems through the returned value: `error` for bad input, `help` when the usage text
// is asked for. As the first word, a help request ends the parse at once; as a later option it
// only sets the flag, so an error further on can be set beside it.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine command;
  if (args.empty()) {
    command.error = "missing command";
    return command;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    command.help = true;
    return command;
  }
  if (args[0] == "garage") {
    command.command = Command::Garage;
    ParseGarage(args, command);
    return command;
  }
  if (args[0] != "play") {
    command.error = "unknown command \"" + args[0] + "\"";
    return command;
  }
  // The command field is not set on this path, so it keeps the default that CommandLine gives it.
  PlayOptions& play = command.play;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    const std::string* text = nullptr;
    // Fetches the current option's argument: it moves `i` onto it, so the loop does not read it
    // again as an option, and points `text` at it. On false the error is already set and the
    // caller only has to return. An empty argument counts as a value, which is why --data and
    // --ad-server test for one themselves.
    auto value = [&]() -> bool {
      if (i + 1 >= args.size()) {
        command.error = "option " + option + " needs a value";
        return false;
      }
      text = &args[++i];
      return true;
    };
    if (option == "--help" || option == "-h") {
      command.help = true;
    } else if (option == "--quiet") {
      play.quiet = true;
    } else if (option == "--json") {
      play.json = true;
    } else if (option == "--level") {
      // Parsed into a local, so that play.level is set only once the range has been checked.
      int level = 0;
      if (!value()) return command;
      if (!ParseNumber(*text, level) || level < 1) {
        command.error = "--level needs a whole number of at least 1, not \"" + *text + "\"";
        return command;
      }
      play.level = level;
    } else if (option == "--vehicle") {
      int vehicle = 0;
      if (!value()) return command;
      // The limit of 9 is written out here, in the message and in the usage text, while garage
      // takes its limit from game::Values; a change in the number of bikes concerns all of them.
      if (!ParseNumber(*text, vehicle) || vehicle < 0 || vehicle > 9) {
        command.error = "--vehicle needs a bike number from 0 to 9, not \"" + *text + "\"";
        return command;
      }
      play.vehicle = vehicle;
    } else if (option == "--input") {
      if (!value()) return command;
      if (*text == "hold") {
        play.input = InputMode::Hold;
      } else if (*text == "release") {
        play.input = InputMode::Release;
      } else if (*text == "auto") {
        play.input = InputMode::Auto;
      } else {
        command.error = "--input needs hold, release or auto, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--camera") {
      if (!value()) return command;
      if (*text == "follow") {
        play.camera = CameraMode::Follow;
      } else if (*text == "fixed") {
        play.camera = CameraMode::Fixed;
      } else {
        command.error = "--camera needs follow or fixed, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--runs") {
      if (!value()) return command;
      // Parses straight into the option, so a refused "0" is left in play.runs; the error tells
      // the caller not to use it.
      if (!ParseNumber(*text, play.runs) || play.runs < 1) {
        command.error = "--runs needs a whole number of at least 1, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--game-over") {
      if (!value()) return command;
      bool known = false;
      // The list decides what can be chosen and GameOverPolicyName how it is spelled. The loop
      // runs on after a match, which is harmless as no two names are equal.
      for (GameOverPolicy policy : {GameOverPolicy::Wait, GameOverPolicy::Menu, GameOverPolicy::Restart,
                                    GameOverPolicy::Continue})
        if (*text == GameOverPolicyName(policy)) {
          play.gameOver = policy;
          known = true;
        }
      if (!known) {
        command.error = "--game-over needs wait, menu, restart or continue, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--video") {
      if (!value()) return command;
      bool known = false;
      for (VideoPolicy policy : {VideoPolicy::Watch, VideoPolicy::Close, VideoPolicy::None})
        if (*text == VideoPolicyName(policy)) {
          play.video = policy;
          known = true;
        }
      if (!known) {
        command.error = "--video needs watch, close or none, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--remote") {
      if (!value()) return command;
      const std::size_t equals = text->find('=');
      // Without '=' there is no value, and with '=' in front there is no key. An empty value is
      // accepted: "KEY=" gives KEY and an empty string.
      if (equals == std::string::npos || equals == 0) {
        command.error = "--remote needs KEY=VALUE, not \"" + *text + "\"";
        return command;
      }
      // Splits at the first '=', so a value may contain more of them: "a=b=c" gives the key "a"
      // and the value "b=c". A repeated key is appended again and does not replace the earlier
      // entry.
      play.remote.emplace_back(text->substr(0, equals), text->substr(equals + 1));
    } else if (option == "--qte") {
      if (!value()) return command;
      float seconds = 0.0f;
      // from_chars also reads "nan" and "inf" as floats. The negated comparison refuses NaN, for
      // which every ordering test is false, and isfinite refuses infinity. Zero is allowed here,
      // unlike for --seconds and --hud.
      if (!ParseNumber(*text, seconds) || !(seconds >= 0.0f) || !std::isfinite(seconds)) {
        command.error = "--qte needs a number of seconds of at least 0, not \"" + *text + "\"";
        return command;
      }
      play.qte = seconds;
    } else if (option == "--remote-config") {
      if (!value()) return command;
      // Only the name is kept; whether the file exists or holds JSON is not checked here.
      play.remoteConfigFile = *text;
    } else if (option == "--consent") {
      if (!value()) return command;
      bool known = false;
      for (ConsentPolicy policy : {ConsentPolicy::Grant, ConsentPolicy::Deny, ConsentPolicy::Wait})
        if (*text == ConsentPolicyName(policy)) {
          play.consent = policy;
          known = true;
        }
      if (!known) {
        command.error = "--consent needs grant, deny or wait, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--phone-maker") {
      play.phoneMaker = true;
    } else if (option == "--ads") {
      if (!value()) return command;
      bool known = false;
      for (AdsPolicy policy : {AdsPolicy::Fill, AdsPolicy::NoFill, AdsPolicy::Fail})
        if (*text == AdsPolicyName(policy)) {
          play.ads = policy;
          known = true;
        }
      if (!known) {
        command.error = "--ads needs fill, nofill or fail, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--attribution") {
      if (!value()) return command;
      bool known = false;
      for (AttributionPolicy policy : {AttributionPolicy::Organic, AttributionPolicy::Paid, AttributionPolicy::None})
        if (*text == AttributionPolicyName(policy)) {
          play.attribution = policy;
          known = true;
        }
      if (!known) {
        command.error = "--attribution needs organic, paid or none, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--seconds") {
      if (!value()) return command;
      float seconds = 0.0f;
      // Strictly positive, so 0 is an error and not a way to say "no limit"; leaving the option
      // out does that for play.seconds, which then keeps its default.
      if (!ParseNumber(*text, seconds) || !(seconds > 0.0f) || !std::isfinite(seconds)) {
        command.error = "--seconds needs a positive number, not \"" + *text + "\"";
        return command;
      }
      play.seconds = seconds;
    } else if (option == "--hud") {
      if (!value()) return command;
      float seconds = 0.0f;
      // Zero is refused here too; in BoardReport an interval of 0 means that no HUD lines are
      // printed.
      if (!ParseNumber(*text, seconds) || !(seconds > 0.0f) || !std::isfinite(seconds)) {
        command.error = "--hud needs a positive number, not \"" + *text + "\"";
        return command;
      }
      play.hudSeconds = seconds;
    } else if (option == "--seed") {
      if (!value()) return command;
      // There is no range test, so the lower bound named in the message rests on the type of
      // randomSeed: from_chars accepts a minus sign only for signed types.
      if (!ParseNumber(*text, play.randomSeed)) {
        command.error = "--seed needs a whole number of at least 0, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--ad-server") {
      if (!value()) return command;
      if (text->empty()) {
        command.error = "--ad-server needs the server's address";
        return command;
      }
      play.adServer = *text;
    } else if (option == "--locale") {
      if (!value()) return command;
      const std::string& locale = *text;
      const std::size_t dash = locale.find('-');
      // Without a dash, `dash` is npos and substr takes the whole text as the language. "de-DE"
      // has its dash at 2 and splits into "de" and "DE".
      const std::string language = locale.substr(0, dash);
      const std::string country = dash == std::string::npos ? std::string() : locale.substr(dash + 1);
      auto letters = [](const std::string& part) {
        // isalpha is undefined for negative values other than EOF, so the cast is needed where
        // char is signed. An empty part passes, which lets a language stand without a country.
        for (char c : part)
          if (!std::isalpha(static_cast<unsigned char>(c))) return false;
        return true;
      };
      // The country's length is tested only when there is a dash: "de" passes, while "de-" fails
      // with a length of 0 and "en-US-x" with a length of 4. Upper and lower case are not told
      // apart, and the text is stored as typed.
      if (language.size() < 2 || language.size() > 3 || !letters(language) || (dash != std::string::npos && country.size() != 2) ||
          !letters(country)) {
        command.error = "--locale needs a language and a country such as de-DE, not \"" + locale + "\"";
        return command;
      }
      play.locale = locale;
    } else if (option == "--world") {
      if (!value()) return command;
      if (*text == "track") {
        play.world = World::Track;
      } else if (*text == "lanes") {
        play.world = World::Lanes;
      } else {
        command.error = "--world needs track or lanes, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--steer") {
      if (!value()) return command;
      if (*text == "buttons") {
        play.steer = SteerMode::Buttons;
      } else if (*text == "tilt") {
        play.steer = SteerMode::Tilt;
      } else {
        command.error = "--steer needs buttons or tilt, not \"" + *text + "\"";
        return command;
      }
      // Remembers that the option was typed, because afterwards a typed "buttons" could not be
      // told from the default.
      play.steerGiven = true;
    } else if (option == "--data") {
      if (!value()) return command;
      if (text->empty()) {
        command.error = "--data needs a folder";
        return command;
      }
      play.dataFolder = *text;
    } else {
      command.error = "unknown option \"" + option + "\"";
      return command;
    }
  }
  // Checked after the loop because options may come in any order: "--vehicle 3 --world lanes" must
  // fail just as "--world lanes --vehicle 3" does. No earlier error can be overwritten, since each
  // of those has already returned.
  if (play.world == World::Lanes && (play.level || play.vehicle)) {
    command.error = "--level and --vehicle choose a level of the track world; the lane world has neither";
  } else if (play.world == World::Track && play.steerGiven) {
    command.error = "--steer works with --world lanes only";
  }
  return command;
}

}  // namespace app
