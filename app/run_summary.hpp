#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace app {

// One run of a `play`: the level played, its game scene and how it ended.
struct RunRecord {
  int level = 0;
  std::string scene;
  std::string result;  // "completed", "game_over", "time_limit" or "stuck"
  float distance = 0.0f;
  int score = 0;
  int diamonds = 0;  // collected for the run
};

// What a finished `play` reports; the top-level values are the last run's.
struct RunSummary {
  int level = 0;
  int vehicle = 0;
  std::uint64_t randomSeed = 0;
  std::string result;  // "completed", "game_over", "time_limit" or "stuck"
  float requiredDistance = 0.0f;
  float distance = 0.0f;
  int score = 0;
  int coins = 0;
  int coinsGranted = 0;  // the run's driving coins the game-over statistics granted
  int wallet = 0;        // the coin wallet at the end, as stored
  int lives = 0;
  float gameSeconds = 0.0f;
  std::int64_t frames = 0;
  double cpuSeconds = 0.0;
  int continues = 0;         // runs continued after a watched video
  int rewardedVideos = 0;    // rewarded videos shown
  int interstitials = 0;     // interstitials shown
  int analyticsEvents = 0;   // events the analytics service sent
  std::string crossPromoJson;  // the cross-promotion members of the JSON form, each with a leading comma
  std::vector<RunRecord> runs;
  // Clips heard, by clip name, with their plays; in the shipped order.
  std::vector<std::pair<std::string, int>> sounds;
};

std::string SummaryText(const RunSummary& summary);
// One JSON object on one line.
std::string SummaryJson(const RunSummary& summary);

}  // namespace app
