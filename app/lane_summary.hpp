#pragma once

#include <cstdint>
#include <string>

namespace app {

// What a finished `play --world lanes` reports.
struct LaneSummary {
  std::uint64_t randomSeed = 0;
  std::string steer;
  std::string result;  // "time_limit"
  float distance = 0.0f;  // along the road, the origin shifts added back
  int blocksPlaced = 0;
  int trafficPlaced = 0;
  int obstaclesPlaced = 0;
  int laneSwitches = 0;
  int impacts = 0;
  int shots = 0;
  int carsDestroyed = 0;
  int obstaclesDestroyed = 0;
  int originShifts = 0;
  long long skidSections = 0;
  float gameSeconds = 0.0f;
  std::int64_t frames = 0;
  double cpuSeconds = 0.0;
};

std::string LaneSummaryText(const LaneSummary& summary);
// One JSON object on one line.
std::string LaneSummaryJson(const LaneSummary& summary);

}  // namespace app
