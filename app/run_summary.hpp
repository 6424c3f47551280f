#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What a finished `play` reports.
struct RunSummary {
  int level = 0;
  int vehicle = 0;
  std::uint64_t randomSeed = 0;
  std::string result;  // "completed", "game_over" or "time_limit"
  float requiredDistance = 0.0f;
  float distance = 0.0f;
  int score = 0;
  int coins = 0;
  int lives = 0;
  float gameSeconds = 0.0f;
  std::int64_t frames = 0;
  double cpuSeconds = 0.0;
  // Clips heard, by clip name, with their plays; in the shipped order.
  std::vector<std::pair<std::string, int>> sounds;
};

std::string SummaryText(const RunSummary& summary);
// One JSON object on one line.
std::string SummaryJson(const RunSummary& summary);

}  // namespace app
