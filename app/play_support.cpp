#include "app/play_support.hpp"

#include <ctime>

#include "engine/storage/sqlite_settings_store.hpp"

namespace app {

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

engine::EngineOptions PlayEngineOptions(const std::filesystem::path& data, std::uint64_t randomSeed) {
  engine::EngineOptions options;
  options.settings = engine::SqliteSettingsStore::Open(data / "settings.db");
  options.paths.persistentDataPath = data;
  options.paths.temporaryCachePath = data / "cache";
  options.randomSeed = randomSeed;
  return options;
}

void PrintEventLine(std::FILE* out, float seconds, const char* format, va_list args) {
  char text[320];
  std::vsnprintf(text, sizeof text, format, args);
  std::fprintf(out, "%8.2f  %s\n", static_cast<double>(seconds), text);
}

void PrintSummary(std::FILE* out, const PlayOptions& options, const std::string& json, const std::string& text) {
  if (options.json) {
    std::fputs(json.c_str(), out);
    return;
  }
  if (!options.quiet) std::fputs("\n", out);
  std::fputs(text.c_str(), out);
}

}  // namespace app
