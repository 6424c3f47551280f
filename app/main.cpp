#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/play_command.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::CommandLine command = app::ParseCommandLine(args);
  if (!command.error.empty()) {
    std::fprintf(stderr, "overtake: %s\n\n%s", command.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (command.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  return app::RunPlay(command.play);
}
