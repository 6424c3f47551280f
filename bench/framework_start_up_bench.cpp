// The framework facade from the shipped configuration to initialised, with every built service,
// in a fresh data folder (an empty cache) and with 500 cached temporary files to clean up.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "platform/ad_id/advertising_identifier.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/native/native_bridge.hpp"
#include "platform/privacy/privacy_popup.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace {

namespace fs = std::filesystem;

std::string ShippedConfiguration() {
  // Opened as binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
  // string.
  std::ifstream in(fs::path(OVERTAKE_BENCH_CONTENT_DIR) / "resources/Core/config.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fills "Temp" with `count` current temporary files and their records.
void FillCache(const fs::path& persistent, int count) {
  fs::create_directories(persistent / "Temp");
  for (int i = 0; i < count; ++i) {
    const fs::path base = persistent / "Temp" / ("ad_" + std::to_string(i));
    std::ofstream(base.string() + ".mp4") << "video";
    std::ofstream(base.string() + ".meta") << R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})";
  }
}

void FrameworkStartUp(benchmark::State& state) {
  // Keeps the printing of log lines out of the measured time.
  engine::Log::Instance().SetEcho(false);
  const std::string configuration = ShippedConfiguration();
  // The process id keeps benchmark processes running side by side out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("overtake-bench-startup-" + std::to_string(::getpid()));
  const int cachedFiles = static_cast<int>(state.range(0));
  fs::remove_all(folder);
  // Written once, ahead of the loop, so all iterations share this folder. An argument of 500 makes
  // 1000 files, a .mp4 and a .meta for each entry.
  FillCache(folder / "persistent", cachedFiles);
  for (auto _ : state) {
    state.PauseTiming();
    // These parts keep static state that outlives an engine, so it is put back before each start;
    // otherwise an iteration would begin with what the last one left.
    framework::Core::ResetStaticState();
    platform::NativeBridge::Reset();
    platform::DeviceLocale::Install();
    platform::PrivacyPopup::Reset();
    platform::PrivacyPopup::Install();
    platform::AdvertisingIdentifier::Reset();
    engine::EngineOptions options;
    options.paths.persistentDataPath = folder / "persistent";
    options.paths.temporaryCachePath = folder / "cache";
    auto host = std::make_unique<engine::Engine>(std::move(options));
    // The scene's body is empty, so no scene content is timed.
    host->RegisterScene("Main", [] {});
    // The configuration is served from memory, which keeps reading its file out of the timing.
    host->GetResources().RegisterAsset<std::string>("Core/config", std::make_shared<std::string>(configuration));
    framework::InstallLoadHooks(*host);
    state.ResumeTiming();

    host->Start("Main");
    benchmark::DoNotOptimize(framework::Core::IsInitialized());

    state.PauseTiming();
    // A failed start is reported as an error instead of passing as a fast result.
    if (!framework::Core::IsInitialized()) state.SkipWithError("the facade did not start");
    framework::Core::ResetStaticState();
    host.reset();
    // Callbacks still waiting are run here, untimed, so that they do not spill into the next
    // iteration.
    framework::ThreadUtility::InvokeAwaitingCallbacks();
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}
// Registers two runs, one with an empty cache and one with 500 entries, both reported in
// milliseconds.
BENCHMARK(FrameworkStartUp)->Name("Framework/StartUp")->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
