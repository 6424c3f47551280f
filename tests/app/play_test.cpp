/*
 * Plays whole runs through the play command in child processes and judges them by the printed
 * text, the JSON summary, the settings database and the cache files. A case makes a DataFolder,
 * fills in the options, calls PlayInChild with an output file beside the folder and searches the
 * text that comes back. Playing twice on one folder shows what persists; playing on two fresh
 * folders shows that a run repeats exactly. Several starting values were picked because their run
 * reaches the wanted event, so a change in how the game plays can call for other values.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/play_command.hpp"
#include "engine/core/log.hpp"
#include "support/play_in_child.hpp"
#include "engine/storage/sqlite_settings_store.hpp"

namespace {

namespace fs = std::filesystem;

// A scratch data folder, removed at the end.
class DataFolder {
 public:
  // Clears the path but does not create it, so a case that puts files in before the play has to
  // create the folders itself. The process id keeps test processes apart, the name keeps cases
  // apart.
  explicit DataFolder(const std::string& name)
      : path_(fs::temp_directory_path() / ("overtake-play-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(path_);
  }
  // Does not reach the output file, whose path is the folder's path with .out added; the cases
  // remove that themselves.
  ~DataFolder() { fs::remove_all(path_); }
  [[nodiscard]] const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

using testing_support::PlayInChild;

// The printout without the CPU time, which differs from run to run.
std::string WithoutCpuTime(const std::string& text) {
  // Rebuilt line by line, dropping those that start with the CPU label; the newline is added again
  // because getline takes it off.
  std::string kept;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("cpu seconds:", 0) != 0) kept += line + "\n";
  return kept;
}

TEST(Play, LevelsPlayDeterministicallyForAGivenStartingValue) {
  // Gathered over both levels, because one wheelie in either of them is enough.
  bool wheelie = false;
  for (int level : {1, 5}) {
    SCOPED_TRACE(level);
    // Two fresh folders, because the first play saves progress and coins that would change a
    // second play on the same folder.
    DataFolder first("first-" + std::to_string(level));
    DataFolder second("second-" + std::to_string(level));
    app::PlayOptions options;
    options.level = level;
    options.randomSeed = 4;  // a starting value whose first level shows a wheelie
    options.dataFolder = first.Path().string();
    const std::string a = PlayInChild(options, first.Path().string() + ".out");
    options.dataFolder = second.Path().string();
    const std::string b = PlayInChild(options, second.Path().string() + ".out");
    fs::remove(first.Path().string() + ".out");
    fs::remove(second.Path().string() + ".out");
    // Compares the full text, so a difference in an event, its time or a total breaks the repeat.
    EXPECT_EQ(WithoutCpuTime(a), WithoutCpuTime(b));
    EXPECT_NE(a.find("level " + std::to_string(level) + " started"), std::string::npos) << a;
    EXPECT_NE(a.find("game started"), std::string::npos) << a;
    // The run ends as the game ends it: completed and collected, or over.
    const bool completed = a.find("result: completed") != std::string::npos;
    const bool over = a.find("result: game_over") != std::string::npos;
    EXPECT_TRUE(completed || over) << a;
    if (completed) {
      EXPECT_NE(a.find("collect "), std::string::npos);
    }
    // The police chase is asked for on level 5 and not on level 1.
    if (level == 5) {
      EXPECT_NE(a.find("police chase"), std::string::npos) << a;
    }
    EXPECT_NE(a.find("\nsounds: "), std::string::npos) << a;
    // The pattern includes the two leading spaces and the line's end, so a longer line that
    // mentions a wheelie does not count.
    wheelie = wheelie || a.find("  wheelie\n") != std::string::npos;
  }
  EXPECT_TRUE(wheelie);
}

TEST(Play, ProgressAndCoinsPersistInTheDataFolder) {
  DataFolder data("persist");
  app::PlayOptions options;
  options.level = 5;
  options.randomSeed = 8;  // a run that the automatic driver completes
  options.json = true;
  options.dataFolder = data.Path().string();
  const std::string first = PlayInChild(options, data.Path().string() + ".out");
  ASSERT_NE(first.find("\"result\":\"completed\""), std::string::npos) << first;
  const std::size_t coinsAt = first.find("\"coins\":");
  ASSERT_NE(coinsAt, std::string::npos);
  // The searched text has 8 characters, so the number starts 8 further on, and stoi stops at the
  // comma behind it. The closing quote in the pattern keeps it from matching "coins_granted".
  const int coins = std::stoi(first.substr(coinsAt + 8));
  EXPECT_GT(coins, 0);
  // Every coin picked played the pickup sound.
  const std::size_t pickupsAt = first.find("\"sounds\":{");
  ASSERT_NE(pickupsAt, std::string::npos) << first;
  // Searched from the start of the sounds object, so that a key of the same name before it could
  // not be taken.
  const std::size_t takeAmmoAt = first.find("\"takeAmmo\":", pickupsAt);
  ASSERT_NE(takeAmmoAt, std::string::npos) << first;
  EXPECT_GT(std::stoi(first.substr(takeAmmoAt + 11)), 0);
  {
    engine::LogCapture quiet;
    auto store = engine::SqliteSettingsStore::Open(data.Path() / "settings.db");
    // The wallet holds the picked coins and the run's driving coins that the statistics granted.
    const std::size_t grantedAt = first.find("\"coins_granted\":");
    const std::size_t walletAt = first.find("\"wallet\":");
    ASSERT_NE(grantedAt, std::string::npos) << first;
    ASSERT_NE(walletAt, std::string::npos) << first;
    const int granted = std::stoi(first.substr(grantedAt + 16));
    EXPECT_GT(granted, 0);
    // The folder was empty at the start, so the wallet is this run's income alone: 30 picked coins
    // and 50 granted ones would have to show as 80, both in the summary and in the database.
    EXPECT_EQ(std::stoi(first.substr(walletAt + 9)), coins + granted);
    EXPECT_EQ(store->GetInt("my_coins", -1), coins + granted);
    EXPECT_EQ(store->GetInt("level", -1), 6);  // collected: the next level is open
  }
  // Without --level the next play continues with the saved level.
  options.level.reset();
  // Played on the same folder, so the level has to come from the database that the first play
  // left.
  const std::string second = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  EXPECT_NE(second.find("\"level\":6"), std::string::npos) << second;
}

// The summary prints the score that the run's end rounds, keeps as the best and reports.
TEST(Play, TheSummaryScoreIsTheOneTheRunsEndKeeps) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    DataFolder data("score-" + std::to_string(seed));
    app::PlayOptions options;
    options.level = 1;
    options.randomSeed = seed;
    options.json = true;
    options.dataFolder = data.Path().string();
    const std::string text = PlayInChild(options, data.Path().string() + ".out");
    fs::remove(data.Path().string() + ".out");
    // Takes the first score in the text, the summary's own; the one inside the list of runs is
    // looked up further down.
    const std::size_t at = text.find("\"score\":");
    ASSERT_NE(at, std::string::npos) << text;
    engine::LogCapture quiet;
    auto store = engine::SqliteSettingsStore::Open(data.Path() / "settings.db");
    // The first level is a two-way run; its best score is kept under the mode's name.
    EXPECT_EQ(std::stoi(text.substr(at + 8)), store->GetInt("TwoWay", -1)) << text;
    // The run's entry has the same score.
    const std::size_t run = text.find("\"score\":", text.find("\"runs\":["));
    // Also catches a missing list of runs: the inner search then gives npos, and a search that
    // starts there finds nothing.
    ASSERT_NE(run, std::string::npos) << text;
    EXPECT_EQ(std::stoi(text.substr(run + 8)), std::stoi(text.substr(at + 8))) << text;
  }
}


// The player taps the world-space GUI's camera switch through the touch feeder once the game has
// started, and the chase camera then holds its sideways place.
TEST(Play, TheFixedCameraOptionTapsTheCameraSwitch) {
  DataFolder data("camera");
  app::PlayOptions options;
  options.level = 1;
  options.randomSeed = 7;
  options.camera = app::CameraMode::Fixed;
  options.dataFolder = data.Path().string();
  const std::string text = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  // Positions in the text stand for the order in time, since the play prints its lines as things
  // happen.
  const std::size_t started = text.find("game started");
  const std::size_t tap = text.find("tap camera switch");
  const std::size_t fixed = text.find("camera fixed sideways");
  ASSERT_NE(started, std::string::npos) << text;
  ASSERT_NE(tap, std::string::npos) << text;
  ASSERT_NE(fixed, std::string::npos) << text;
  EXPECT_LT(started, tap);
  EXPECT_LT(tap, fixed);
  EXPECT_NE(text.find("result: "), std::string::npos) << text;
}

// The privacy pop-up shows on the first play only; the rider accepts it and the consent kinds
// are stored as granted.
TEST(Play, ThePrivacyPopUpShowsOnTheFirstPlayOnly) {
  DataFolder data("privacy");
  app::PlayOptions options;
  options.level = 1;
  options.seconds = 1.0f;
  // The language part of the locale picks the policy page, so the address in the pop-up line has
  // to hold fr.
  options.locale = "fr-FR";
  options.dataFolder = data.Path().string();
  // An output stream creates files but no folders, so the cache folder has to exist before the
  // files are written.
  fs::create_directories(data.Path() / "Temp");
  // Three kinds of cache entry for the clean-up at start: stale_1 has a good record but is given
  // an old time below, broken_2 has a record that is not valid JSON, and fresh_3 has a good record
  // and a current time. The first two have to go and the third has to stay.
  std::ofstream(data.Path() / "Temp/stale_1.mp4") << "stale";
  std::ofstream(data.Path() / "Temp/stale_1.meta") << R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})";
  std::ofstream(data.Path() / "Temp/broken_2.meta") << "{";
  std::ofstream(data.Path() / "Temp/broken_2") << "x";
  std::ofstream(data.Path() / "Temp/fresh_3.mp4") << "fresh";
  std::ofstream(data.Path() / "Temp/fresh_3.meta") << R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})";
  fs::create_directories(data.Path() / "AssetBundles/old");
  std::ofstream(data.Path() / "AssetBundles/old/thing") << "old";
  std::ofstream(data.Path() / "AssetBundles/old/thing.meta") << R"({"fileVersion":1,"mimeType":"","fileExtension":""})";
  {
    // 24 * 9 hours make the file nine days old.
    const auto old = std::chrono::system_clock::now() - std::chrono::hours(24 * 9);
    // The first entry is the access time and the second the modification time, which UTIME_OMIT
    // leaves as it is. Just the last access is old, so the file's removal shows that the clean-up
    // goes by access.
    const timespec times[2] = {{static_cast<time_t>(std::chrono::system_clock::to_time_t(old)), 0}, {0, UTIME_OMIT}};
    ::utimensat(AT_FDCWD, (data.Path() / "Temp/stale_1.mp4").c_str(), times, 0);
  }
  const std::string first = PlayInChild(options, data.Path().string() + ".out");
  EXPECT_NE(first.find("privacy pop-up: Important Notice (privacy policy https://example.com/fr/privacy)"), std::string::npos)
      << first;
  EXPECT_NE(first.find("privacy policy accepted"), std::string::npos);
  {
    engine::LogCapture quiet;
    auto store = engine::SqliteSettingsStore::Open(data.Path() / "settings.db");
    // The accepted pop-up has to store 1 under all four keys. A key that was never written would
    // read as -1.
    for (const char* kind : {"PrivacyPolicy", "Analytics", "Profiling", "Over16YearsOld"})
      EXPECT_EQ(store->GetInt(std::string("consent_status_") + kind, -1), 1) << kind;
  }
  EXPECT_FALSE(fs::exists(data.Path() / "Temp/stale_1.mp4")) << "stale cache files are cleaned at start";
  EXPECT_FALSE(fs::exists(data.Path() / "Temp/broken_2"));
  EXPECT_FALSE(fs::exists(data.Path() / "AssetBundles/old/thing")) << "no configured variant names it";
  EXPECT_TRUE(fs::exists(data.Path() / "Temp/fresh_3.mp4"));
  EXPECT_TRUE(fs::exists(data.Path() / "Temp")) << "the cache roots stay";
  EXPECT_TRUE(fs::exists(data.Path() / "AssetBundles"));
  // The same folder again, now with stored consents, so the pop-up has no reason to return.
  const std::string second = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  EXPECT_EQ(second.find("privacy pop-up"), std::string::npos) << second;
}

TEST(Play, ATimeLimitEndsTheRunEarly) {
  DataFolder data("limit");
  app::PlayOptions options;
  options.level = 3;
  options.seconds = 2.0f;
  options.quiet = true;
  options.dataFolder = data.Path().string();
  const std::string text = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  // Quiet drops the lines printed during the run but not the summary, so the reason for the end is
  // still there to check.
  EXPECT_NE(text.find("result: time_limit"), std::string::npos) << text;
  EXPECT_EQ(text.find("game started"), std::string::npos);  // quiet: the summary only
}

// Held, the bike rides the oncoming lane into its traffic; released, it rides the lane of its own
// way behind the slow first-level traffic for the whole level, printing nothing for longer than
// the stuck limit while it gets on.
TEST(Play, TheFingerChoosesTheLaneAndItsTraffic) {
  // A row pairs a way of holding the finger with the end it leads to. The result is a piece of
  // text to find; the crash flag says whether a crash line must be there or must be missing.
  struct Case {
    app::InputMode input;
    int level;
    const char* result;
    bool crash;
  };
  for (const Case& each : {Case{app::InputMode::Hold, 3, "result: game_over", true},
                           Case{app::InputMode::Release, 1, "result: completed", false}}) {
    SCOPED_TRACE(app::InputModeName(each.input));
    DataFolder data(std::string("finger-") + app::InputModeName(each.input));
    app::PlayOptions options;
    options.level = each.level;
    options.input = each.input;
    options.dataFolder = data.Path().string();
    const std::string text = PlayInChild(options, data.Path().string() + ".out");
    fs::remove(data.Path().string() + ".out");
    EXPECT_NE(text.find(each.result), std::string::npos) << text;
    // Compares presence with the flag, so the released run also proves that no crash line was
    // printed.
    EXPECT_EQ(text.find("  crash\n") != std::string::npos, each.crash) << text;
  }
}

// The lines of `text` that hold `part`, in order.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

// Shorthand for the order checks. A missing part gives npos, the largest value of its type, and a
// search that starts at npos finds nothing, so one missing step in a chain of searches makes the
// later ones missing as well.
std::size_t At(const std::string& text, const std::string& part, std::size_t from = 0) { return text.find(part, from); }

// Each run's line shows the score its end stored and its statistics counted.
TEST(Play, EachRunsLineHasTheScoreItsEndKept) {
  DataFolder data("run-scores");
  app::PlayOptions options;
  options.randomSeed = 7;
  options.runs = 2;
  options.dataFolder = data.Path().string();
  const std::string text = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  const std::vector<std::string> totals = LinesWith(text, "  totalScore ");
  // Two runs have to give two lines, because the loop below takes them by index.
  ASSERT_EQ(totals.size(), 2u) << text;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    // Runs are counted from 1 in the text and from 0 in the list.
    std::string shown = totals[static_cast<std::size_t>(run - 1)];
    // Cuts the number out in steps: from "  totalScore 1,234 coins" the first cut leaves "1,234
    // coins" and the next one "1,234".
    shown = shown.substr(shown.find("totalScore ") + 11);
    shown = shown.substr(0, shown.find(' '));
    // The thousands commas have to go, because stoi would stop at the first one and read 1,234 as
    // 1.
    std::erase(shown, ',');
    // The newline ties the match to the start of a line, so the same words in the middle of
    // another line are passed over.
    const std::size_t line = text.find("\nrun " + std::to_string(run) + ": ");
    ASSERT_NE(line, std::string::npos) << text;
    // Starts at the run's own line, so the score of an earlier run cannot be taken; the number
    // follows 7 characters after the match.
    const std::size_t score = text.find(" score ", line);
    EXPECT_EQ(std::stoi(text.substr(score + 7)), std::stoi(shown)) << text;
  }
}

// On a later level the automatic driver's presses at speed last, and the rider's stunts count.
TEST(Play, TheAutomaticDriverStuntsOnALaterLevel) {
  DataFolder data("stunts");
  app::PlayOptions options;
  options.level = 8;
  options.randomSeed = 2;
  options.dataFolder = data.Path().string();
  const std::string text = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  const std::vector<std::string> stunts = LinesWith(text, "  timeStunts ");
  // The default is one run, so there is one line of stunt time.
  ASSERT_EQ(stunts.size(), 1u) << text;
  // A printed 0.0 would mean that the statistics counted no stunt, even if the wheelie lines below
  // are there.
  EXPECT_EQ(stunts.front().find("timeStunts 0.0 "), std::string::npos) << stunts.front();
  EXPECT_FALSE(LinesWith(text, "  wheelie").empty()) << text;
}

// From a fresh folder: the first run starts by itself, every later one after the map is closed
// and Play tapped; the levels follow the results and the saved level agrees.
TEST(Play, SeveralRunsGoThroughTheMenuAndTheMap) {
  DataFolder data("runs");
  app::PlayOptions options;
  options.runs = 3;
  options.randomSeed = 7;
  options.dataFolder = data.Path().string();
  const std::string text = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  const std::size_t firstStart = At(text, "level 1 started");
  ASSERT_NE(firstStart, std::string::npos) << text;
  EXPECT_LT(firstStart, At(text, "tap Play")) << text;
  EXPECT_NE(At(text, "scene Menu loaded"), std::string::npos);
  // Three runs need two taps on Play, since the first run starts by itself.
  EXPECT_EQ(LinesWith(text, "tap Play").size(), 2u) << text;
  EXPECT_EQ(LinesWith(text, "tap MapClose").size(), 3u) << text;
  // Each later run: the map closed, then Play, then the run.
  std::size_t from = firstStart + 1;
  for (int run = 2; run <= 3; ++run) {
    // Each search begins where the last one ended, which fixes the order of close, play and start
    // within this run.
    const std::size_t close = At(text, "tap MapClose", from);
    const std::size_t play = At(text, "tap Play", close);
    const std::size_t start = At(text, " started", play);
    // Enough to check the whole chain: had the close or the tap been missing, its npos would have
    // carried through to this search.
    ASSERT_NE(start, std::string::npos) << text;
    EXPECT_LT(close, play);
    // Steps past this start, so the next round cannot find it again.
    from = start + 1;
  }
  // Levels: a completed run raises the next one.
  int expected = 1;
  for (const std::string& line : LinesWith(text, "run ")) {
    // Other lines hold "run " as well; the ones with a level after it are the results of the runs.
    if (line.find(": level ") == std::string::npos) continue;
    // Traced from level 1: completed there, the next run must show level 2; after a game over on
    // level 2, the run that follows must show level 2 again. The comma after the number keeps
    // level 1 from matching level 10.
    EXPECT_NE(line.find("level " + std::to_string(expected) + ","), std::string::npos) << line;
    if (line.find("completed") != std::string::npos) ++expected;
  }
  engine::LogCapture quiet;
  auto store = engine::SqliteSettingsStore::Open(data.Path() / "settings.db");
  // By now the expected level has moved past the last completed run, so it must equal the level
  // that the next play would load.
  EXPECT_EQ(store->GetInt("level", -1), expected);
}

TEST(Play, ALaterLevelStartsOnTheMenu) {
  DataFolder data("menu");
  app::PlayOptions options;
  options.level = 4;
  options.seconds = 3.0f;
  options.dataFolder = data.Path().string();
  const std::string text = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  const std::vector<std::string> screens = LinesWith(text, "screen ");
  // Must hold before the first entry is read below; taking the front of an empty list is
  // undefined.
  ASSERT_FALSE(screens.empty()) << text;
  // The first screen line decides: a play that went straight into the run would show another
  // screen before the menu. The first level of a fresh folder does just that, which is why level 4
  // is used.
  EXPECT_NE(screens.front().find("screen menu"), std::string::npos) << text;
  EXPECT_LT(At(text, "screen menu"), At(text, "tap Play"));
  EXPECT_NE(At(text, "screen map loading, stage "), std::string::npos) << text;
}

TEST(Play, TheLaneWorldPlaysDeterministicallyAndEndsAtItsTimeLimit) {
  // Separate folders, so the second play does not find the first one's saved data.
  DataFolder first("lanes-first");
  DataFolder second("lanes-second");
  app::PlayOptions options;
  options.world = app::World::Lanes;
  options.randomSeed = 7;
  options.seconds = 30.0f;
  options.dataFolder = first.Path().string();
  const std::string a = PlayInChild(options, first.Path().string() + ".out");
  options.dataFolder = second.Path().string();
  const std::string b = PlayInChild(options, second.Path().string() + ".out");
  fs::remove(first.Path().string() + ".out");
  fs::remove(second.Path().string() + ".out");
  EXPECT_EQ(WithoutCpuTime(a), WithoutCpuTime(b));
  EXPECT_NE(a.find("result: time_limit"), std::string::npos) << a;
  // With the next check, shows that blocks and cars were really placed, so the equal texts are not
  // those of an empty world.
  EXPECT_NE(a.find("block placed"), std::string::npos) << a;
  EXPECT_NE(a.find("car placed"), std::string::npos) << a;
  EXPECT_NE(a.find("world: lanes"), std::string::npos) << a;
}

}  // namespace

namespace {

// A level-2 run held at full throttle loses its last life and gets the continue offer.
app::PlayOptions ContinueOffer(const DataFolder& data) {
  // The level, the starting value and the held finger belong together: they bring the run to the
  // game over that shows the offer. The struct is returned by value, so a caller may replace its
  // policies, as the cases for the SDK options do, without touching the rest.
  app::PlayOptions options;
  options.level = 2;
  options.randomSeed = 1;
  options.input = app::InputMode::Hold;
  options.gameOver = app::GameOverPolicy::Continue;
  options.video = app::VideoPolicy::Watch;
  options.dataFolder = data.Path().string();
  return options;
}

TEST(Play, AWatchedContinueVideoComesThroughTheSdkAndContinuesTheRun) {
  DataFolder data("continue");
  const std::string out = PlayInChild(ContinueOffer(data), data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  // The lines have to come in this order, since each search starts at the previous find: consent
  // is asked before the trackers start, and the video succeeds before the run goes on.
  std::size_t at = 0;
  for (const char* line : {"consent asked PrivacyPolicy Analytics Profiling Over16YearsOld", "consent Analytics Granted",
                           "attribution started", "remote config fetched 0 values", "analytics level_02_start",
                           "ads provider started", "screen game over", "ad rewarded requested CONTINUE",
                           "ad rewarded shown CONTINUE", "ad rewarded success", "continued with 1 lives"}) {
    const std::size_t found = out.find(line, at);
    // Stops at the first line that is missing or out of place, because the searches after it would
    // have no starting point.
    ASSERT_NE(found, std::string::npos) << line << "\n" << out;
    at = found;
  }
  const std::size_t continues = out.find("\ncontinues: ");
  const std::size_t videos = out.find("\nrewarded videos: ");
  ASSERT_NE(continues, std::string::npos) << out;
  ASSERT_NE(videos, std::string::npos) << out;
  // The label with its newline and space has 12 characters, the one for the videos 18, and the
  // numbers follow directly behind them.
  EXPECT_GT(std::stoi(out.substr(continues + 12)), 0);
  EXPECT_EQ(std::stoi(out.substr(continues + 12)), std::stoi(out.substr(videos + 18))) << "one watched video per continue";
}

// Every crash-barrier video board of a play is declined, not only the first.
TEST(Play, EveryVideoBoardIsDeclined) {
  DataFolder data("video-boards");
  app::PlayOptions options;
  options.level = 5;
  options.randomSeed = 1;
  options.runs = 3;
  options.gameOver = app::GameOverPolicy::Menu;
  options.dataFolder = data.Path().string();
  const std::string text = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  const std::size_t boards = LinesWith(text, "  board VideoAds").size();
  // At least two boards are needed, or the equal counts below would not show that later ones are
  // declined as well.
  EXPECT_GE(boards, 2u) << text;
  // One declined offer for each board that was shown.
  EXPECT_EQ(LinesWith(text, "  continue offer declined").size(), boards) << text;
  EXPECT_EQ(text.find("stuck"), std::string::npos) << text;
}

TEST(Play, TheSdksGatesAndAnswersByOption) {
  // Each row changes the ads, the consent or the remote values and lists text that must appear and
  // text that must not. The two consent rows mark the difference between an answer and none: with
  // analytics denied, attribution and ads start and the continue works, with 0 events sent; with
  // no answer given, neither of them starts.
  const struct {
    const char* name;
    app::AdsPolicy ads;
    app::ConsentPolicy consent;
    std::vector<std::pair<std::string, std::string>> remote;
    std::vector<const char*> shown;
    std::vector<const char*> absent;
  } rows[] = {
      {"nothing fills", app::AdsPolicy::NoFill, app::ConsentPolicy::Grant, {},
       {"popup SORRY: No video at the moment. Please try again.", "result: game_over"}, {"continued with"}},
      {"consent never given", app::AdsPolicy::Fill, app::ConsentPolicy::Wait, {},
       {"consent asked", "analytics events: 0"}, {"ads provider started", "attribution started", "analytics level"}},
      {"analytics denied", app::AdsPolicy::Fill, app::ConsentPolicy::Deny, {},
       {"attribution started", "ads provider started", "continued with 1 lives", "analytics events: 0"}, {"consent asked"}},
      {"a remote interstitial interval", app::AdsPolicy::Fill, app::ConsentPolicy::Grant, {{"AD_INTERSTITIAL_INTERVAL", "5"}},
       {"remote config fetched 1 values", "ad interstitial requested GAMEOVER", "ad interstitial shown GAMEOVER",
        "ad interstitial closed", "interstitials: 1"},
       {}},
      {"the tester panel switched on", app::AdsPolicy::Fill, app::ConsentPolicy::Grant, {{"TESTER_GUI_ON", "TRUE"}},
       {"remote config fetched 1 values", "tester panel created"}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The name is the same in every round; the folder is emptied when it is made and removed at
    // the end of the round, so the rows share no saved consent or progress.
    DataFolder data("sdk");
    app::PlayOptions options = ContinueOffer(data);
    options.ads = row.ads;
    options.consent = row.consent;
    options.remote = row.remote;
    // The rows with remote values leave the continue offer alone, so the game over is not followed
    // by a watched video and the interstitial row gets its ad there.
    if (!row.remote.empty()) options.gameOver = app::GameOverPolicy::Wait;
    const std::string out = PlayInChild(options, data.Path().string() + ".out");
    fs::remove(data.Path().string() + ".out");
    // Looks for presence alone; the order of these lines is left to the case of the watched
    // continue.
    for (const char* line : row.shown) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    for (const char* line : row.absent) EXPECT_EQ(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

// The phone maker's store build on a device with only its services: its ads plug-in serves the
// continue (reported by its ad unit), remote config fails at once, and no analytics is sent.
TEST(Play, APhoneMakersBuildContinuesThroughItsOwnAds) {
  DataFolder data("maker");
  app::PlayOptions options = ContinueOffer(data);
  options.phoneMaker = true;
  // The same value creates the tester panel in the case above. Here remote config fails, so the
  // value must have no effect, which the last check confirms.
  options.remote = {{"TESTER_GUI_ON", "TRUE"}};
  const std::string out = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  std::size_t at = 0;
  // Searched in order, as in the case of the watched continue. The shown line carries the ad unit
  // where the other provider's line carries the place CONTINUE.
  for (const char* line : {"remote config failed", "ads provider started", "screen game over", "ad rewarded requested CONTINUE",
                           "ad rewarded shown maker-video-unit-1", "ad rewarded success", "continued with 1 lives",
                           "analytics events: 0"}) {
    const std::size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << out;
    at = found;
  }
  EXPECT_EQ(out.find("tester panel created"), std::string::npos) << out;
}

// The attribution answer becomes the "ad_network" property; the crash reporter follows the
// consent; "no_tablet" comes on a data folder's first play only.
TEST(Play, AttributionAndTrackerLinesByOption) {
  const struct {
    const char* name;
    app::AttributionPolicy attribution;
    float seconds;
    const char* network;
    const char* campaign;  // nullptr: no campaign line
  } rows[] = {
      {"organic", app::AttributionPolicy::Organic, 3.0f, "analytics property ad_network=organic", nullptr},
      {"paid", app::AttributionPolicy::Paid, 3.0f, "analytics property ad_network=stand_in_network",
       "analytics property campaign=stand_in_campaign"},
      {"no answer", app::AttributionPolicy::None, 14.0f, "analytics property ad_network=unknown", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The policy's name goes into the path, so each row gets a folder of its own and its first
    // play really is a first one.
    DataFolder data(std::string("attribution-") + app::AttributionPolicyName(row.attribution));
    app::PlayOptions options;
    // The row without an answer plays for 14 s instead of 3, which leaves time for the network to
    // be reported as unknown.
    options.seconds = row.seconds;
    options.attribution = row.attribution;
    options.dataFolder = data.Path().string();
    const std::string first = PlayInChild(options, data.Path().string() + ".out");
    for (const char* line : {row.network, "crash collection on", "analytics no_tablet"})
      EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
    // Checks both ways: a row with a campaign must print the property, and a row without one must
    // not print it at all.
    EXPECT_EQ(first.find("analytics property campaign=") != std::string::npos, row.campaign != nullptr) << first;
    if (row.campaign) {
      EXPECT_NE(first.find(row.campaign), std::string::npos) << first;
    }
    // The second play is done for the organic row alone.
    if (row.attribution != app::AttributionPolicy::Organic) continue;
    // Played on the same folder: the line of the first play must be gone, while the network
    // property has to be printed again.
    const std::string second = PlayInChild(options, data.Path().string() + ".out");
    fs::remove(data.Path().string() + ".out");
    EXPECT_EQ(second.find("analytics no_tablet"), std::string::npos) << second;
    EXPECT_NE(second.find(row.network), std::string::npos) << second;
  }
  // Denied consent needs a fresh folder too, so that no stored answer from the rows above plays a
  // part.
  DataFolder denied("attribution-denied");
  app::PlayOptions options;
  options.seconds = 3.0f;
  options.consent = app::ConsentPolicy::Deny;
  options.dataFolder = denied.Path().string();
  const std::string out = PlayInChild(options, denied.Path().string() + ".out");
  fs::remove(denied.Path().string() + ".out");
  EXPECT_NE(out.find("crash collection off"), std::string::npos) << out;
}

// The board lines: the router's switches, each statistic once it has counted (before the next
// run is tapped), the granted coins in the wallet, and the board HUD on its interval.
TEST(Play, TheBoardsPrintTheirSwitchesStatisticsAndHud) {
  DataFolder data("boards");
  app::PlayOptions options;
  options.level = 5;
  options.randomSeed = 7;
  options.runs = 2;
  options.hudSeconds = 5.0f;
  options.dataFolder = data.Path().string();
  const std::string text = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  const std::vector<std::string> totals = LinesWith(text, "  totalScore ");
  // One line of totals per run, each printed once its statistics have counted.
  ASSERT_EQ(totals.size(), 2u) << text;
  EXPECT_NE(totals.front().find(" coins "), std::string::npos) << totals.front();
  EXPECT_NE(totals.front().find(" X2"), std::string::npos) << totals.front();
  EXPECT_EQ(LinesWith(text, "  timeStunts ").size(), 2u);
  EXPECT_EQ(LinesWith(text, "  board GameOver").size(), 2u);
  // Level 5 starts on the menu, so the first tap on Play belongs to the first run. The inner
  // search finds that one, and adding 1 makes the outer search go on to the next.
  EXPECT_LT(At(text, "  totalScore "), At(text, "tap Play", At(text, "tap Play") + 1));  // before the second run
  const std::vector<std::string> hud = LinesWith(text, "  hud  ");
  // The play has to last beyond the 5 s interval for a HUD line to appear; the checks below read
  // the first one.
  ASSERT_FALSE(hud.empty()) << text;
  EXPECT_NE(hud.front().find(" MPH  "), std::string::npos) << hud.front();
  EXPECT_NE(hud.front().find(" MI"), std::string::npos) << hud.front();
  const std::size_t granted = text.find("\ncoins granted: ");
  const std::size_t wallet = text.find("\nwallet: ");
  ASSERT_NE(granted, std::string::npos) << text;
  ASSERT_NE(wallet, std::string::npos) << text;
  // The label with its newline has 16 characters before the number. Finishing a run grants driving
  // coins, so the total over both runs must be above 0.
  EXPECT_GT(std::stoi(text.substr(granted + 16)), 0);
}

}  // namespace

// The reward event tapped after half a second picks a multiplier, the multiplied collect plays
// the video and pays the multiplied reward once; Collect is never pressed after it.
TEST(Play, TheRewardEventMultipliesTheRewardOnce) {
  DataFolder data("qte");
  app::PlayOptions options;
  options.level = 2;
  options.randomSeed = 3;
  // Half a second is the delay before the reward event is tapped.
  options.qte = 0.5f;
  options.video = app::VideoPolicy::Watch;
  options.dataFolder = data.Path().string();
  const std::string text = PlayInChild(options, data.Path().string() + ".out");
  fs::remove(data.Path().string() + ".out");
  const std::vector<std::string> qte = LinesWith(text, "qte x");
  ASSERT_EQ(qte.size(), 1u) << text;
  // The number follows the 5 characters of "qte x"; the multiplier has to lie between 2 and 6.
  const int multiplier = std::stoi(qte.front().substr(qte.front().find("qte x") + 5));
  EXPECT_GE(multiplier, 2);
  EXPECT_LE(multiplier, 6);
  const std::vector<std::string> collects = LinesWith(text, "collect ");
  // A single collect line shows that the reward was paid once, not once plain and once multiplied.
  ASSERT_EQ(collects.size(), 1u) << text;
  const std::vector<std::string> rewards = LinesWith(text, "reward + ");
  ASSERT_FALSE(rewards.empty()) << text;
  const int reward = std::stoi(rewards.front().substr(rewards.front().find("reward + ") + 9));
  // The plain reward is read from its own line and multiplied here: a reward of 20 with x3 has to
  // be collected as "collect 60 diamonds".
  EXPECT_NE(collects.front().find("collect " + std::to_string(reward * multiplier) + " diamonds"), std::string::npos)
      << text;
  // The plain Collect button must stay untouched, since the multiplied collect has already paid.
  EXPECT_EQ(At(text, "tap Collect"), std::string::npos) << text;
  // The multiplier has to be settled before the video that pays for it ends.
  EXPECT_LT(At(text, "qte x"), At(text, "ad rewarded success"));
}

// The error-level lines a play writes.
static std::string ErrorsOfAPlay(const app::PlayOptions& options, const fs::path& scratch) {
  // Filled by PlayInChild through its last argument; the printed text is of no interest here and
  // is dropped.
  std::string errors;
  (void)PlayInChild(options, scratch.string() + ".out", 0, &errors);
  fs::remove(scratch.string() + ".out");
  return errors;
}

// An error line means a failure: starting with the shipped configuration writes none, on a
// first play, a later one, with the analytics consent denied or never given, and on the phone
// maker's build.
TEST(Play, StartingUpLogsNoError) {
  DataFolder data("start-up");
  app::PlayOptions options;
  options.level = 1;
  options.seconds = 2.0f;
  options.dataFolder = data.Path().string();
  // The order of these two matters: the first play starts without a saved folder, and the second
  // finds what the first one left. Comparing with an empty string prints the offending lines when
  // it fails.
  EXPECT_EQ(ErrorsOfAPlay(options, data.Path()), "") << "a first play";
  EXPECT_EQ(ErrorsOfAPlay(options, data.Path()), "") << "a later play";
  const struct {
    const char* name;
    const char* folder;
    app::ConsentPolicy consent;
    bool phoneMaker;
  } rows[] = {{"consent denied", "start-up-deny", app::ConsentPolicy::Deny, false},
              {"consent never given", "start-up-wait", app::ConsentPolicy::Wait, false},
              {"the phone maker's build", "start-up-maker", app::ConsentPolicy::Grant, true}};
  for (const auto& row : rows) {
    // A new folder for each row, because the plays above have stored a granted consent in theirs.
    DataFolder fresh(row.folder);
    // A copy, so that one row's consent and build do not carry over into the next.
    app::PlayOptions path = options;
    path.consent = row.consent;
    path.phoneMaker = row.phoneMaker;
    path.dataFolder = fresh.Path().string();
    EXPECT_EQ(ErrorsOfAPlay(path, fresh.Path()), "") << row.name;
  }
}
