// The ad and analytics SDK's start-up (`StartSCSDK`: the property list, the mechanisms, the
// consent gates, attribution, remote config and the social SDK) on a device whose user has
// granted the consent, with the framework already started.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "platform/sdk_stand_ins.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "src/monetization/sdk/scsdk.hpp"

namespace {

// Reads in binary mode, so the text keeps its bytes as stored. A file that cannot be opened gives
// an empty string, not an error.
std::string Resource(const char* path) {
  std::ifstream in(std::string(OVERTAKE_BENCH_CONTENT_DIR) + "/resources/" + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both resource files are read once, ahead of the loop. Each iteration then builds a fresh engine
// with timing paused, times the one `StartSCSDK` call and tears everything down again.
void SdkStartUp(benchmark::State& state) {
  engine::Log::Instance().SetEcho(false);
  const std::string configuration = Resource("Core/config.json");
  const std::string plist = Resource("Android/AndroidConfiguration.plist");
  double totalMicroseconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    // This state is static and outlives an engine, so it is reset before each new one; otherwise a
    // later iteration would not measure a first start.
    sdk::SCSDK::ResetForTests();
    framework::Core::ResetStaticState();
    platform::NativeBridge::Reset();
    platform::DeviceLocale::Install();
    platform::PrivacyPopup::Reset();
    platform::PrivacyPopup::Install();
    platform::AdvertisingIdentifier::Reset();
    platform::InstallSdkStandIns();
    auto host = std::make_unique<engine::Engine>(engine::EngineOptions{});
    host->RegisterScene("Main", [] {});
    host->GetResources().RegisterAsset<std::string>("Core/config", std::make_shared<std::string>(configuration));
    host->GetResources().RegisterAsset<std::string>("Android/AndroidConfiguration", std::make_shared<std::string>(plist));
    // Stored before the host starts, so the consent is already there when `StartSCSDK` runs.
    for (const char* kind : {"PrivacyPolicy", "Analytics", "Profiling", "Over16YearsOld"})
      host->GetSettings().SetInt(std::string("consent_status_") + kind, 1);
    framework::InstallLoadHooks(*host);
    host->Start("Main");
    state.ResumeTiming();

    // A clock of its own around the call keeps the cost of pausing and resuming the benchmark's
    // timer out of `sdk_startup_us`.
    const auto begin = std::chrono::steady_clock::now();
    sdk::SCSDK::StartSCSDK();
    totalMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();

    state.PauseTiming();
    // Marks the benchmark as failed but does not leave the loop body, so the teardown below still
    // runs.
    if (!sdk::SCSDK::Attribution()) state.SkipWithError("attribution did not start");
    host->Quit();
    sdk::SCSDK::ResetForTests();
    framework::Core::ResetStaticState();
    host.reset();
    // Runs the callbacks still queued, so that none is left for the next iteration's engine.
    framework::ThreadUtility::InvokeAwaitingCallbacks();
    state.ResumeTiming();
  }
  // Mean per start: 4 iterations adding up to 2000 us report 500.
  state.counters["sdk_startup_us"] = totalMicroseconds / static_cast<double>(state.iterations());
}
BENCHMARK(SdkStartUp)->Name("Sdk/StartUp")->Unit(benchmark::kMicrosecond);

}  // namespace
