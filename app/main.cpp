/*
 * Parses the arguments after the program name and hands over to the garage or play command, whose
 * result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/garage_command.hpp"
#include "app/play_command.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::CommandLine command = app::ParseCommandLine(args);
  // Errors are tested before help and exit with 2.
  if (!command.error.empty()) {
    std::fprintf(stderr, "overtake: %s\n\n%s", command.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (command.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (command.command == app::Command::Garage) return app::RunGarage(command.garage);
  return app::RunPlay(command.play);
}
