/*
 * Runs the garage command on prepared data folders and checks its printed text, its JSON state,
 * its exit status and the values left in the settings database. GarageFolder seeds the database,
 * parses the arguments in the test process and forks a child for the command, so a second call
 * starts from what the first one saved. The output comes back through a file, and the database is
 * opened again for each value read, so what counts is what was stored. The last case parses garage
 * arguments without running them.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.hpp"
#include "app/garage_command.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/sqlite_settings_store.hpp"

namespace {

namespace fs = std::filesystem;

// A data folder saved at level 2 with 2000 diamonds and 5000 coins, removed at the end.
class GarageFolder {
 public:
  // The process id keeps test processes apart and the name keeps the folders of one process apart.
  // What an earlier process with the same id left behind is wiped before the seeding.
  explicit GarageFolder(const std::string& name, int level = 2)
      : path_(fs::temp_directory_path() / ("overtake-garage-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
    auto store = engine::SqliteSettingsStore::Open(path_ / "settings.db");
    store->SetInt("level", level);
    store->SetInt("diamonds", 2000);
    store->SetInt("my_coins", 5000);
  }
  ~GarageFolder() {
    fs::remove_all(path_);
    // The output file lies beside the folder, so the call above does not reach it.
    fs::remove(path_.string() + ".out");
  }
  // Opens the store anew to see what a child wrote. A key that is not stored gives -1, which the
  // cases tell from a stored 0.
  [[nodiscard]] int Int(const std::string& key) const {
    return engine::SqliteSettingsStore::Open(path_ / "settings.db")->GetInt(key, -1);
  }
  [[nodiscard]] std::string Text(const std::string& key) const {
    return engine::SqliteSettingsStore::Open(path_ / "settings.db")->GetString(key, "");
  }

  // Runs `overtake garage ARGS` on this folder in a child process (the player runs once per
  // process); returns what it printed and sets `status` to its exit status.
  std::string Garage(std::vector<std::string> args, int& status) const {
    // The caller passes the words after the folder: {"press", "UpgradeSpeed"} becomes garage
    // --data PATH press UpgradeSpeed.
    args.insert(args.begin(), {"garage", "--data", path_.string()});
    const app::CommandLine command = app::ParseCommandLine(args);
    // Checked before the fork, since a failure recorded in the child would be lost with it.
    EXPECT_TRUE(command.error.empty()) << command.error;
    const std::string output = path_.string() + ".out";
    const pid_t child = ::fork();
    if (child == 0) {
      engine::Log::Instance().SetEcho(false);
      std::FILE* out = std::fopen(output.c_str(), "w");
      // Status 3 stands for an output file that could not be opened; the cases expect 0, 1 or 2,
      // so it shows up as a failure.
      const int code = out ? app::RunGarage(command.garage, out) : 3;
      // _Exit need not write out buffered output, so the file has to be closed first.
      if (out) std::fclose(out);
      // Leaves without returning into the test, where the child's copy of this object would delete
      // the folder that the parent still needs.
      std::_Exit(code);
    }
    int raw = 0;
    ::waitpid(child, &raw, 0);
    // A child ended by a signal has no exit status and gives -1.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Garage(std::vector<std::string> args) const {
    int status = 0;
    std::string text = Garage(std::move(args), status);
    EXPECT_EQ(status, 0) << text;
    return text;
  }

 private:
  fs::path path_;
};

// Searching backwards from position 0 can match only at the start of a line. The first such line
// is returned, or an empty string.
std::string LineOf(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) return line;
  return {};
}

TEST(Garage, UnlockingABikeWithDiamondsThenUpgradingItWithCoins) {
  GarageFolder data("unlock");
  // Two unlocks in one command: the first spends all 2000 diamonds, the second finds the bike
  // owned and must cost nothing.
  const std::string first = data.Garage({"vehicle", "2", "unlock-vehicle", "unlock-vehicle"});
  EXPECT_EQ(LineOf(first, "vehicle 2: "), "vehicle 2: nothing changed") << first;
  const std::string unlock = LineOf(first, "unlock-vehicle: ");
  EXPECT_NE(unlock.find("diamonds 2000 -> 0"), std::string::npos) << first;
  EXPECT_NE(unlock.find("vehicle_unlocked_2 (none) -> True"), std::string::npos) << first;
  EXPECT_NE(unlock.find("vehicle (none) -> 2"), std::string::npos) << first;
  // The second unlock of an owned bike changes nothing.
  EXPECT_NE(first.find("unlock-vehicle: nothing changed"), std::string::npos) << first;
  EXPECT_NE(first.find("wallet: 5000 coins, 0 diamonds"), std::string::npos) << first;
  EXPECT_NE(first.find("vehicle 2: owned"), std::string::npos) << first;
  EXPECT_EQ(data.Int("diamonds"), 0);
  EXPECT_EQ(data.Int("vehicle"), 2);

  // A new process rides bike 2, whose speed step the coin garage buys.
  const std::string second = data.Garage({"--json", "press", "UpgradeSpeed"});
  // The parser throws on extra text, so with --json the whole output has to be one JSON document.
  const nlohmann::json state = nlohmann::json::parse(second);
  // The speed step costs 1000 of the 5000 coins.
  EXPECT_EQ(state["coins"], 4000);
  EXPECT_EQ(state["diamonds"], 0);
  EXPECT_EQ(state["level"], 2);
  EXPECT_EQ(state["vehicle"], 2);
  ASSERT_EQ(state["vehicles"].size(), 10u);
  EXPECT_EQ(state["vehicles"][2]["speed"], 1);
  EXPECT_EQ(state["vehicles"][2]["unlocked"], true);
  EXPECT_EQ(state["vehicles"][2]["paint"], nlohmann::json::array({-1.0, -1.0, -1.0}));
  EXPECT_EQ(state["characters"].size(), 11u);
  for (const char* key : {"boosts", "stock", "quests"}) EXPECT_TRUE(state.contains(key)) << key;
  ASSERT_EQ(state["actions"].size(), 1u);
  EXPECT_EQ(state["actions"][0]["action"], "press UpgradeSpeed");
  EXPECT_EQ(state["actions"][0]["changed"]["my_coins"], nlohmann::json::array({"5000", "4000"}));
  // This key counts bikes from 1, so the bike at index 2 is stored as Vehicle3Speed, while
  // vehicle_unlocked_2 above counts from 0.
  EXPECT_EQ(state["actions"][0]["changed"]["Vehicle3Speed"], nlohmann::json::array({"(none)", "1"}));
  EXPECT_EQ(data.Int("Vehicle3Speed"), 1);
  EXPECT_EQ(data.Int("my_coins"), 4000);
}

TEST(Garage, UpgradingForAVideoPaysOnlyForAWatchedOne) {
  const struct {
    const char* video;
    int level;
  } cases[] = {{"close", 0}, {"watch", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.video);
    GarageFolder data(std::string("video-") + c.video);
    const std::string text = data.Garage({"--video", c.video, "upgrade-vehicle-video"});
    // A closed video must not write the key at all, so the expected level 0 is read back as the
    // missing value -1.
    EXPECT_EQ(data.Int("vehicle_level_0"), c.level == 0 ? -1 : c.level) << text;
    EXPECT_EQ(data.Int("diamonds"), 2000) << text;
  }
}

TEST(Garage, LevelOneAMissingButtonAndAMissingQuestSlotEndTheCommand) {
  int status = 0;
  GarageFolder fresh("fresh", 1);
  fresh.Garage({"vehicle", "1"}, status);
  EXPECT_EQ(status, 1);
  // This folder is at level 2, where the garage opens, so the status 2 below comes from the action
  // and not from the level.
  GarageFolder data("missing");
  data.Garage({"press", "NoSuchButton"}, status);
  EXPECT_EQ(status, 2);
  data.Garage({"claim", "9"}, status);  // the quests window has three slots
  EXPECT_EQ(status, 2);
}

TEST(GarageCommandLine, ActionsAndTheirErrors) {
  // Seven words make four actions, because vehicle, press and claim each take the next word and
  // quests takes none.
  const app::CommandLine good = app::ParseCommandLine(
      {"garage", "--seed", "4", "--video", "watch", "vehicle", "3", "press", "Color3", "quests", "claim", "0"});
  ASSERT_TRUE(good.error.empty()) << good.error;
  EXPECT_EQ(good.command, app::Command::Garage);
  EXPECT_EQ(good.garage.randomSeed, 4u);
  EXPECT_EQ(good.garage.video, app::VideoPolicy::Watch);
  ASSERT_EQ(good.garage.actions.size(), 4u);
  EXPECT_EQ(good.garage.actions[0].Label(), "vehicle 3");
  EXPECT_EQ(good.garage.actions[0].number, 3);
  EXPECT_EQ(good.garage.actions[1].Label(), "press Color3");
  EXPECT_EQ(good.garage.actions[2].Label(), "quests");
  // A negative number after an action is read as its argument, not as an option, and then refused
  // by the range. Bikes end at 9 and characters at 10, matching the 10 and 11 entries of the JSON
  // state. A quest slot has just its lower limit here: 9 parses and fails when the command runs.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {
      {{"garage", "fly"}, "unknown garage action \"fly\""},
      {{"garage", "vehicle"}, "action vehicle needs a number"},
      {{"garage", "character", "two"}, "action character needs a whole number"},
      {{"garage", "--video", "none"}, "--video needs watch or close"},
      {{"garage", "--data"}, "option --data needs a value"},
      {{"garage", "vehicle", "11"}, "action vehicle needs a vehicle number from 0 to 9, not 11"},
      {{"garage", "vehicle", "-1"}, "action vehicle needs a vehicle number from 0 to 9, not -1"},
      {{"garage", "character", "11"}, "action character needs a character number from 0 to 10, not 11"},
      {{"garage", "claim", "-1"}, "action claim needs a quest slot from 0, not -1"},
  };
  for (const auto& c : bad) {
    const app::CommandLine command = app::ParseCommandLine(c.args);
    EXPECT_NE(command.error.find(c.error), std::string::npos) << command.error;
  }
  // The ends of the ranges are good.
  EXPECT_EQ(app::ParseCommandLine({"garage", "vehicle", "0", "vehicle", "9", "character", "10", "claim", "0"}).error, "");
}

}  // namespace
