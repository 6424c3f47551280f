#include "app/play_command.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/engine.hpp"
#include "engine/storage/sqlite_settings_store.hpp"

namespace app {

namespace {

std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "overtake";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "overtake";
  return std::filesystem::temp_directory_path() / "overtake";
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int RunPlay(const PlayOptions& options) {
  const std::filesystem::path data = options.dataFolder.empty() ? DefaultDataFolder() : std::filesystem::path(options.dataFolder);
  std::error_code error;
  std::filesystem::create_directories(data, error);
  if (error) {
    std::fprintf(stderr, "overtake: cannot create the data folder %s: %s\n", data.string().c_str(),
                 error.message().c_str());
    return 1;
  }
  if (options.quiet || options.json) engine::Log::Instance().SetEcho(false);

  engine::EngineOptions engineOptions;
  engineOptions.settings = engine::SqliteSettingsStore::Open(data / "settings.db");
  engineOptions.paths.persistentDataPath = data;
  engineOptions.paths.temporaryCachePath = data / "cache";
  engineOptions.paths.dataPath = OVERTAKE_CONTENT_DIR;
  engineOptions.paths.streamingAssetsPath = std::filesystem::path(OVERTAKE_CONTENT_DIR) / "streaming";
  engineOptions.randomSeed = options.randomSeed;
  engine::Engine host(std::move(engineOptions));

  host.RegisterScene("Empty", [] {});
  const double cpuStart = CpuSeconds();
  host.Start("Empty");
  const int frames = options.frames.value_or(60);
  for (int i = 0; i < frames; ++i) {
    if (options.seconds > 0.0f && engine::Time::GameTime() >= options.seconds) break;
    host.Step(1.0f / 60.0f);
  }
  const double cpuSeconds = CpuSeconds() - cpuStart;
  host.Quit();

  const auto& clock = host.GetClock();
  if (options.json) {
    std::printf("{\"scene\":\"Empty\",\"seed\":%llu,\"game_seconds\":%.3f,\"frames\":%lld,\"cpu_seconds\":%.6f}\n",
                static_cast<unsigned long long>(options.randomSeed), static_cast<double>(clock.Time()),
                static_cast<long long>(clock.FrameCount()), cpuSeconds);
  } else {
    std::printf("scene: Empty\ngame seconds: %.3f\nframes: %lld\ncpu seconds: %.6f\n", static_cast<double>(clock.Time()),
                static_cast<long long>(clock.FrameCount()), cpuSeconds);
  }
  return 0;
}

}  // namespace app
