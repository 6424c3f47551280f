#include "app/command_line.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string UsageText() {
  return "usage: overtake play [options]\n"
         "       overtake --help\n"
         "\n"
         "Runs the game headless and prints what happens.\n"
         "\n"
         "options of play:\n"
         "  --frames N     frames to step (default: until the run ends)\n"
         "  --seconds S    stop after S seconds of game time\n"
         "  --seed N       starting value of the random generator (default 1)\n"
         "  --data DIR     folder of the settings store and saved files\n"
         "                 (default: $XDG_DATA_HOME/overtake or ~/.local/share/overtake)\n"
         "  --quiet        print only the summary\n"
         "  --json         print only the summary, as one JSON object\n"
         "  --help         show this text\n";
}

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
  if (args[0] != "play") {
    command.error = "unknown command \"" + args[0] + "\"";
    return command;
  }
  PlayOptions& play = command.play;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        command.error = "option " + option + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (option == "--help" || option == "-h") {
      command.help = true;
    } else if (option == "--quiet") {
      play.quiet = true;
    } else if (option == "--json") {
      play.json = true;
    } else if (option == "--frames") {
      const std::string* text = value();
      int frames = 0;
      if (!text) return command;
      if (!ParseNumber(*text, frames) || frames < 0) {
        command.error = "--frames needs a whole number of at least 0, not \"" + *text + "\"";
        return command;
      }
      play.frames = frames;
    } else if (option == "--seconds") {
      const std::string* text = value();
      if (!text) return command;
      float seconds = 0.0f;
      if (!ParseNumber(*text, seconds) || !(seconds > 0.0f) || !std::isfinite(seconds)) {
        command.error = "--seconds needs a positive number, not \"" + *text + "\"";
        return command;
      }
      play.seconds = seconds;
    } else if (option == "--seed") {
      const std::string* text = value();
      if (!text) return command;
      if (!ParseNumber(*text, play.randomSeed)) {
        command.error = "--seed needs a whole number of at least 0, not \"" + *text + "\"";
        return command;
      }
    } else if (option == "--data") {
      const std::string* text = value();
      if (!text) return command;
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
  return command;
}

}  // namespace app
