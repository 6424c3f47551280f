// The player given broken or hostile input: a shipped configuration that cannot be read, a
// stored configuration patch, a remote configuration that is a folder or nests too deep, and a
// settings database that another process keeps locked.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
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
#include "engine/storage/sqlite_settings_store.hpp"
#include "src/framework/config/config_hash.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A scratch folder, removed at the end.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : path_(fs::temp_directory_path() / ("overtake-bad-input-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() { fs::remove_all(path_); }
  [[nodiscard]] const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

struct Played {
  int status = -1;  // the exit status, or 128 + the signal that ended the player
  std::string out;
  std::string log;  // standard error
};

// Plays in a child process (the player runs once per process), with its standard error kept.
Played Play(const app::PlayOptions& options, const fs::path& scratch) {
  const fs::path out = scratch / "play.out";
  const fs::path err = scratch / "play.err";
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::dup2(fd, STDERR_FILENO);
    engine::Log::Instance().SetEcho(true);
    std::FILE* file = std::fopen(out.c_str(), "w");
    const int status = file ? app::RunPlay(options, file) : 3;
    if (file) std::fclose(file);
    std::fflush(stderr);
    std::_Exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  Played played;
  played.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  played.out = ReadFile(out);
  played.log = ReadFile(err);
  return played;
}

// The shipped resources, beside the ad server's content.
fs::path ShippedResources() { return fs::path(OVERTAKE_AD_SERVER_CONTENT_DIR).parent_path() / "resources"; }

// A copy of the shipped resources, with the framework's configuration replaced.
class Content {
 public:
  Content(const fs::path& folder, const std::string& config) : folder_(folder) {
    fs::create_directories(folder_);
    fs::copy(ShippedResources(), folder_ / "resources", fs::copy_options::recursive);
    WriteFile(ConfigFile(), config);
    ::setenv("OVERTAKE_CONTENT", folder_.c_str(), 1);
  }
  ~Content() { ::unsetenv("OVERTAKE_CONTENT"); }
  [[nodiscard]] fs::path ConfigFile() const { return folder_ / "resources" / "Core" / "config.json"; }

 private:
  fs::path folder_;
};

app::PlayOptions ShortPlay(const fs::path& data) {
  app::PlayOptions options;
  options.randomSeed = 8;
  options.seconds = 3.0f;
  options.dataFolder = data.string();
  return options;
}

// The same fallback as the framework's own start: logged with the file, and the play goes on.
TEST(PlayWithBadInput, AShippedConfigurationThatCannotBeReadIsLoggedAndPlayGoesOn) {
  const std::string shipped = ReadFile(ShippedResources() / "Core" / "config.json");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"truncated", shipped.substr(0, shipped.size() / 2)},
      {"null", "null"},
      {"deeply nested", R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"empty", ""},
      {"array root", "[" + shipped + "]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch(std::string("config-") + c.name);
    Content content(scratch.Path() / "content", c.text);
    const Played played = Play(ShortPlay(scratch.Path() / "data"), scratch.Path());
    EXPECT_EQ(played.status, 0) << played.log;
    EXPECT_NE(played.out.find("result: time_limit"), std::string::npos) << played.out;
    EXPECT_NE(played.log.find("error: "), std::string::npos);
    EXPECT_NE(played.log.find(content.ConfigFile().string()), std::string::npos) << played.log;
    EXPECT_EQ(played.log.find("terminate called"), std::string::npos) << played.log;
  }
}

// The player adjusts the configuration before the data folder is known; the stored patch is
// still dealt with: one made for another shipped configuration is deleted with its keys, one
// made for this one is applied.
TEST(PlayWithBadInput, TheStoredConfigurationPatchIsDealtWithOnPlay) {
  Scratch scratch("patch");
  const fs::path data = scratch.Path() / "data";
  const auto store = [&](const std::string& digest) {
    WriteFile(data / "lastPatch.json", R"({"core.default_pp_screen": {"popupTitleText": "Patched Notice"}})");
    WriteFile(data / "lastCounterPatch.json", R"({"core.default_pp_screen": {"popupTitleText": "Important Notice"}})");
    engine::LogCapture quiet;
    auto settings = engine::SqliteSettingsStore::Open(data / "settings.db");
    settings->SetString("Core_PatchedConfigHash", digest);
    settings->SetString("Core_LastPatchId", "an id");
  };

  store("digest of an older build");
  Played played = Play(ShortPlay(data), scratch.Path());
  EXPECT_EQ(played.status, 0);
  EXPECT_NE(played.out.find("privacy pop-up: Important Notice"), std::string::npos) << played.out;
  EXPECT_FALSE(fs::exists(data / "lastPatch.json"));
  EXPECT_FALSE(fs::exists(data / "lastCounterPatch.json"));
  {
    engine::LogCapture quiet;
    auto settings = engine::SqliteSettingsStore::Open(data / "settings.db");
    EXPECT_EQ(settings->GetString("Core_PatchedConfigHash", "unset"), "");
    EXPECT_EQ(settings->GetString("Core_LastPatchId", "unset"), "");
  }

  fs::remove_all(data);
  store(std::string(framework::ConfigHash::HashValue()));
  played = Play(ShortPlay(data), scratch.Path());
  EXPECT_EQ(played.status, 0);
  EXPECT_NE(played.out.find("privacy pop-up: Patched Notice"), std::string::npos) << played.out;
  EXPECT_TRUE(fs::exists(data / "lastPatch.json"));
}

TEST(PlayWithBadInput, ARemoteConfigurationThatIsAFolderIsAnError) {
  Scratch scratch("remote-folder");
  app::PlayOptions options = ShortPlay(scratch.Path() / "data");
  options.remoteConfigFile = scratch.Path().string();
  const Played played = Play(options, scratch.Path());
  EXPECT_EQ(played.status, 2);
  EXPECT_NE(played.log.find("not a regular file"), std::string::npos) << played.log;
  EXPECT_EQ(played.out.find("remote config fetched"), std::string::npos) << played.out;
}

TEST(PlayWithBadInput, ARemoteConfigurationNestedTooDeepIsRefused) {
  Scratch scratch("remote-deep");
  WriteFile(scratch.Path() / "remote.json", R"({"CONTINUE_DURATION": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
  app::PlayOptions options = ShortPlay(scratch.Path() / "data");
  options.remoteConfigFile = (scratch.Path() / "remote.json").string();
  options.remote.emplace_back("VundInterstitialInterval", "3");  // the stand-in lays values over the file
  const Played played = Play(options, scratch.Path());
  EXPECT_EQ(played.status, 0) << played.log;
  EXPECT_NE(played.out.find("remote config failed"), std::string::npos) << played.out;
  EXPECT_NE(played.log.find("nested deeper than 512 levels"), std::string::npos);
}

// Another process holds the settings database for the whole play: the run's end saves nothing
// of its group (not the level without its diamonds), and the log says what was not saved.
TEST(PlayWithBadInput, ASettingsDatabaseLockedForThePlayKeepsItsGroupsWhole) {
  Scratch scratch("locked");
  const fs::path data = scratch.Path() / "data";
  {
    engine::LogCapture quiet;
    auto settings = engine::SqliteSettingsStore::Open(data / "settings.db");
    settings->SetInt("level", 2);
    settings->SetInt("diamonds", 38);
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  app::PlayOptions options;
  options.randomSeed = 8;
  options.dataFolder = data.string();
  const Played played = Play(options, scratch.Path());
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(played.status, 0);
  ASSERT_NE(played.out.find("level 2 completed"), std::string::npos) << played.out;
  EXPECT_NE(played.out.find("level saved 3"), std::string::npos);
  const std::size_t notSaved = played.log.find("these changes are not saved");
  ASSERT_NE(notSaved, std::string::npos) << played.log;
  const std::string line = played.log.substr(played.log.rfind('\n', notSaved) + 1, notSaved);
  EXPECT_NE(line.find("\"diamonds\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"level\""), std::string::npos) << line;
  engine::LogCapture quiet;
  auto settings = engine::SqliteSettingsStore::Open(data / "settings.db");
  EXPECT_EQ(settings->GetInt("level"), 2);
  EXPECT_EQ(settings->GetInt("diamonds"), 38);
}

}  // namespace
