/*
 * Formats a finished lane run as readable lines or as one JSON object, both from the same struct
 * and with no state of its own. The seed appears only in the JSON, which also keeps more decimals:
 * a distance of 1234.5678 prints as 1234.6 in the text and 1234.568 in the JSON.
 */
#include "app/lane_summary.hpp"

#include <cstdio>

namespace app {

std::string LaneSummaryText(const LaneSummary& s) {
  char text[768];
  // Arguments match the format by position, so a new field needs both in the same place. Output
  // beyond 767 characters is cut off, not written past the buffer.
  std::snprintf(text, sizeof text,
                "result: %s\nworld: lanes\nsteer: %s\ndistance: %.1f\nblocks placed: %d\ntraffic placed: %d\n"
                "obstacles placed: %d\nlane switches: %d\nimpacts: %d\nshots: %d\ncars destroyed: %d\n"
                "obstacles destroyed: %d\norigin shifts: %d\nskid sections: %lld\ngame seconds: %.2f\nframes: %lld\n"
                "cpu seconds: %.3f\n",
                s.result.c_str(), s.steer.c_str(), static_cast<double>(s.distance), s.blocksPlaced, s.trafficPlaced,
                s.obstaclesPlaced, s.laneSwitches, s.impacts, s.shots, s.carsDestroyed, s.obstaclesDestroyed,
                s.originShifts, s.skidSections, static_cast<double>(s.gameSeconds), static_cast<long long>(s.frames),
                s.cpuSeconds);
  return text;
}

std::string LaneSummaryJson(const LaneSummary& s) {
  char text[768];
  // Strings go in unescaped, so steer and result must hold no quotes or backslashes. A cut here
  // would lose the closing brace, so check the buffer size when adding fields.
  std::snprintf(text, sizeof text,
                "{\"world\":\"lanes\",\"seed\":%llu,\"steer\":\"%s\",\"result\":\"%s\",\"distance\":%.3f,"
                "\"blocks_placed\":%d,\"traffic_placed\":%d,\"obstacles_placed\":%d,\"lane_switches\":%d,"
                "\"impacts\":%d,\"shots\":%d,\"cars_destroyed\":%d,\"obstacles_destroyed\":%d,\"origin_shifts\":%d,"
                "\"skid_sections\":%lld,\"game_seconds\":%.3f,\"frames\":%lld,\"cpu_seconds\":%.6f}\n",
                static_cast<unsigned long long>(s.randomSeed), s.steer.c_str(), s.result.c_str(),
                static_cast<double>(s.distance), s.blocksPlaced, s.trafficPlaced, s.obstaclesPlaced, s.laneSwitches,
                s.impacts, s.shots, s.carsDestroyed, s.obstaclesDestroyed, s.originShifts, s.skidSections,
                static_cast<double>(s.gameSeconds), static_cast<long long>(s.frames), s.cpuSeconds);
  return text;
}

}  // namespace app
