/*
 * Turns the record of a play into either readable lines or one JSON object, without changing the
 * record. Both forms are built alike: fixed groups of fields are formatted into a stack buffer and
 * copied to a growing string, with the sounds in between and the list of runs last. A field meant
 * for both outputs has to be added to both functions.
 */
#include "app/run_summary.hpp"

#include <cstdio>

namespace app {

namespace {

// Joins the pairs in their stored order: coin with 3 and crash with 1 give "sounds: coin 3, crash
// 1".
std::string SoundsText(const RunSummary& s) {
  if (s.sounds.empty()) return "sounds: none\n";
  std::string line = "sounds: ";
  for (std::size_t i = 0; i < s.sounds.size(); ++i) {
    if (i > 0) line += ", ";
    line += s.sounds[i].first + " " + std::to_string(s.sounds[i].second);
  }
  return line + "\n";
}

// The same two pairs give {"coin":3,"crash":1}, and no sounds give {}, so the key always has a
// valid value.
std::string SoundsJson(const RunSummary& s) {
  std::string object = "{";
  for (std::size_t i = 0; i < s.sounds.size(); ++i) {
    if (i > 0) object += ",";
    object += "\"" + s.sounds[i].first + "\":" + std::to_string(s.sounds[i].second);
  }
  return object + "}";
}

}  // namespace

std::string SummaryText(const RunSummary& s) {
  char text[512];
  std::snprintf(text, sizeof text,
                "result: %s\nlevel: %d\nvehicle: %d\nrequired distance: %.1f\ndistance: %.1f\nscore: %d\n"
                "coins: %d\ncoins granted: %d\nwallet: %d\nlives: %d\ngame seconds: %.2f\nframes: %lld\ncpu seconds: %.3f\n",
                s.result.c_str(), s.level, s.vehicle, static_cast<double>(s.requiredDistance),
                static_cast<double>(s.distance), s.score, s.coins, s.coinsGranted, s.wallet, s.lives,
                static_cast<double>(s.gameSeconds), static_cast<long long>(s.frames), s.cpuSeconds);
  // The join copies the buffer into `out`, which frees `text` for reuse by the next group.
  std::string out = text + SoundsText(s);
  std::snprintf(text, sizeof text, "continues: %d\nrewarded videos: %d\ninterstitials: %d\nanalytics events: %d\n", s.continues,
                s.rewardedVideos, s.interstitials, s.analyticsEvents);
  out += text;
  for (std::size_t i = 0; i < s.runs.size(); ++i) {
    const RunRecord& run = s.runs[i];
    // Runs are numbered from 1, so index 0 prints as "run 1".
    std::snprintf(text, sizeof text, "run %zu: level %d, %s, %s, distance %.1f, score %d, diamonds %d\n", i + 1,
                  run.level, run.scene.c_str(), run.result.c_str(), static_cast<double>(run.distance), run.score,
                  run.diamonds);
    out += text;
  }
  return out;
}

std::string SummaryJson(const RunSummary& s) {
  char text[512];
  // This piece ends right after the "sounds" key, so the next thing appended must be its value.
  // Numbers keep more decimals than in the text form: a distance of 12.3456 is 12.346 here and
  // 12.3 there. The casts make the integer arguments match %llu and %lld on every platform.
  std::snprintf(text, sizeof text,
                "{\"level\":%d,\"vehicle\":%d,\"seed\":%llu,\"result\":\"%s\",\"required_distance\":%.3f,"
                "\"distance\":%.3f,\"score\":%d,\"coins\":%d,\"coins_granted\":%d,\"wallet\":%d,\"lives\":%d,\"game_seconds\":%.3f,\"frames\":%lld,"
                "\"cpu_seconds\":%.6f,\"sounds\":",
                s.level, s.vehicle, static_cast<unsigned long long>(s.randomSeed), s.result.c_str(),
                static_cast<double>(s.requiredDistance), static_cast<double>(s.distance), s.score, s.coins, s.coinsGranted,
                s.wallet, s.lives, static_cast<double>(s.gameSeconds), static_cast<long long>(s.frames), s.cpuSeconds);
  std::string out = text + SoundsJson(s);
  std::snprintf(text, sizeof text, ",\"continues\":%d,\"rewarded_videos\":%d,\"interstitials\":%d,\"analytics_events\":%d",
                s.continues, s.rewardedVideos, s.interstitials, s.analyticsEvents);
  // `crossPromoJson` is inserted as it stands between a number and a comma. If not empty, it must
  // therefore start with its own comma, hold complete members and end without a comma.
  out += text + s.crossPromoJson + ",\"runs\":[";
  for (std::size_t i = 0; i < s.runs.size(); ++i) {
    const RunRecord& run = s.runs[i];
    // The comma goes before each run except the first, so none trails, and an empty list gives
    // "runs":[].
    std::snprintf(text, sizeof text,
                  "%s{\"level\":%d,\"scene\":\"%s\",\"result\":\"%s\",\"distance\":%.3f,\"score\":%d,\"diamonds\":%d}",
                  i == 0 ? "" : ",", run.level, run.scene.c_str(), run.result.c_str(), static_cast<double>(run.distance),
                  run.score, run.diamonds);
    out += text;
  }
  // Closes the array of runs, then the object opened by the first piece.
  return out + "]}\n";
}

}  // namespace app
