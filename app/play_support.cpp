/*
 * Works out where a play keeps its data and finds its content, builds the engine's options from
 * those folders, fills an engine with the game and prints the play's output. GameEngineOptions
 * extends PlayEngineOptions with the folders that ContentFolder picks. Setup reaches past the
 * engine passed in, since the type registry and the native bridge are reached through static
 * calls.
 */
#include "app/play_support.hpp"

#include <cstdlib>
#include <ctime>

#include "content/scenes/game_scenes.hpp"
#include "content/scenes/menu_scene.hpp"
#include "content/track/track_templates.hpp"
#include "content/vehicles/bike_templates.hpp"
#include "content/world/world_templates.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "platform/crosspromotion/web_views.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/native/native_bridge.hpp"
#include "platform/privacy/privacy_popup.hpp"
#include "platform/sdk_stand_ins.hpp"
#include "src/crosspromo/cross_promo_types.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/framework/core/core.hpp"
#include "src/monetization/sdk/sdk_types.hpp"

namespace app {

std::filesystem::path DefaultDataFolder() {
  // A variable that is set but empty counts as unset. With only HOME=/home/u, the result is
  // /home/u/.local/share/overtake.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "overtake";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "overtake";
  // With neither variable usable, data goes under the system's temporary folder, where it may not
  // outlast a restart.
  return std::filesystem::temp_directory_path() / "overtake";
}

std::filesystem::path ContentFolder() {
  // The chosen folder is returned without a check that it exists, unlike the one beside the
  // executable.
  if (const char* chosen = std::getenv("OVERTAKE_CONTENT"); chosen && *chosen) return chosen;
  std::error_code error;
  // Passing an error code keeps a failed read of the link from throwing, so the lookup falls
  // through to the compiled-in folder.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = exe.parent_path() / "content";
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return OVERTAKE_CONTENT_DIR;
}

// Counts processor time, not elapsed time, so waiting adds little. The cast comes before the
// division to keep the fraction: 2500000 ticks at 1000000 per second give 2.5.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

engine::EngineOptions PlayEngineOptions(const std::filesystem::path& data, std::uint64_t randomSeed) {
  engine::EngineOptions options;
  // The settings store is opened here, while the options are being built, before an engine
  // receives them.
  options.settings = engine::SqliteSettingsStore::Open(data / "settings.db");
  options.paths.persistentDataPath = data;
  options.paths.temporaryCachePath = data / "cache";
  options.randomSeed = randomSeed;
  return options;
}

engine::EngineOptions GameEngineOptions(const std::filesystem::path& data, std::uint64_t randomSeed) {
  const std::filesystem::path content = ContentFolder();
  engine::EngineOptions options = PlayEngineOptions(data, randomSeed);
  options.paths.dataPath = content / "resources";
  options.paths.streamingAssetsPath = content / "streaming";
  // The store identifier the ad server is told (the package name).
  options.packageIdentifier = "com.vellmar.overtake";
  return options;
}

void RegisterGameContent(engine::Engine& host) {
  game::Layers::ApplyProjectLayerTable(host.GetLayers());
  content::RegisterTrackTemplates(host);
  content::RegisterVehicleTemplates(host);
  content::RegisterWorldTemplates(host);
  content::RegisterGameScenes(host);
  content::RegisterMenuScene(host);
  framework::InstallLoadHooks(host);
  // These two go to the registry from Instance(), not to `host`.
  crosspromo::RegisterCrossPromoTypes(framework::TypeRegistry::Instance());
  sdk::RegisterSdkTypes(framework::TypeRegistry::Instance());
}

void InstallPhoneStandIns() {
  // The bridge is emptied first, so that it can't wipe out what the installs below may add to it.
  platform::NativeBridge::Reset();
  platform::DeviceLocale::Install();
  platform::PrivacyPopup::Install();
  platform::crosspromotion::WebViews::Install();
  platform::InstallSdkStandIns();
}

// Text beyond 319 characters is cut off. The call uses up `args`, so a caller that needs them
// again must copy them first. A time of 3.5 prints as "3.50" padded to eight columns, which keeps
// the events aligned.
void PrintEventLine(std::FILE* out, float seconds, const char* format, va_list args) {
  char text[320];
  std::vsnprintf(text, sizeof text, format, args);
  std::fprintf(out, "%8.2f  %s\n", static_cast<double>(seconds), text);
}

void PrintSummary(std::FILE* out, const PlayOptions& options, const std::string& json, const std::string& text) {
  // Returning here keeps the blank line out of the JSON output, whatever `quiet` says.
  if (options.json) {
    std::fputs(json.c_str(), out);
    return;
  }
  if (!options.quiet) std::fputs("\n", out);
  std::fputs(text.c_str(), out);
}

}  // namespace app
