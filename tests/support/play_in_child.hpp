#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/play_command.hpp"
#include "engine/core/log.hpp"

namespace testing_support {

// Plays in a child process (the player runs once per process) with its lines written to
// `output`, and returns what it printed. The play must end with `expectedStatus`. With
// `errors`, the engine log's error-level lines of the play are put there, one a line.
inline std::string PlayInChild(const app::PlayOptions& options, const std::filesystem::path& output, int expectedStatus = 0,
                               std::string* errors = nullptr) {
  const std::filesystem::path errorLines = output.string() + ".errors";
  const pid_t child = ::fork();
  if (child == 0) {
    engine::Log::Instance().SetEcho(false);
    std::optional<engine::LogCapture> capture;
    if (errors != nullptr) capture.emplace();
    std::FILE* out = std::fopen(output.c_str(), "w");
    const int status = out ? app::RunPlay(options, out) : 3;
    if (out) std::fclose(out);
    if (capture) {
      std::ofstream written(errorLines);
      for (const engine::LogLine& line : capture->Lines())
        if (line.level == engine::LogLevel::Error) written << line.text << "\n";
    }
    capture.reset();
    std::_Exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus) << WEXITSTATUS(status);
  if (errors != nullptr) {
    std::ifstream in(errorLines);
    std::stringstream text;
    text << in.rdbuf();
    *errors = text.str();
    std::filesystem::remove(errorLines);
  }
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
