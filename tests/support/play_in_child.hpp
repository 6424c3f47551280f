#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/play_command.hpp"
#include "engine/core/log.hpp"

namespace testing_support {

// Plays in a child process (the player runs once per process) with its lines written to
// `output`, and returns what it printed. The play must end with `expectedStatus`.
inline std::string PlayInChild(const app::PlayOptions& options, const std::filesystem::path& output, int expectedStatus = 0) {
  const pid_t child = ::fork();
  if (child == 0) {
    engine::Log::Instance().SetEcho(false);
    std::FILE* out = std::fopen(output.c_str(), "w");
    const int status = out ? app::RunPlay(options, out) : 3;
    if (out) std::fclose(out);
    std::_Exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus) << WEXITSTATUS(status);
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
