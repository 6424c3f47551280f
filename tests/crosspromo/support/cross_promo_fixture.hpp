#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "platform/ad_id/advertising_identifier.hpp"
#include "platform/ad_server/ad_server.hpp"
#include "platform/crosspromotion/web_views.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/cross_promo_types.hpp"
#include "src/crosspromo/units/banner_controller.hpp"
#include "src/crosspromo/units/interstitial_controller.hpp"
#include "src/crosspromo/units/rewarded_controller.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/io/http_client.hpp"
#include "src/framework/metadata/system_locale_provider.hpp"
#include "src/framework/reflection/type_registry.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace crosspromo::testing {

inline constexpr const char* kAppId = "com.vellmar.overtake";

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() / ("crosspromo_tests_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Fetches ad files straight into a folder, answering on the main thread: the test's stand-in
// for the assets service's temporary cache.
class FolderDownloads {
 public:
  explicit FolderDownloads(std::filesystem::path folder) : folder_(std::move(folder)) {}

  TemporaryResourceDownload Downloader() {
    return [this](const std::string& url, std::function<void(const std::string&, const std::string&)> succeeded,
                  std::function<void(const std::string&)> failed) {
      ++started;
      requested.push_back(url);
      Fetch(url, std::move(succeeded), std::move(failed));
    };
  }

  int started = 0;
  std::vector<std::string> requested;

 private:
  framework::Task<void> Fetch(std::string url, std::function<void(const std::string&, const std::string&)> succeeded,
                              std::function<void(const std::string&)> failed) {
    try {
      const framework::HttpResponse response = co_await client_.GetAsync(url);
      if (!response.IsSuccessStatusCode()) {
        failed(url);
        co_return;
      }
      const auto path = folder_ / ("file_" + std::to_string(started) + "_" + std::to_string(std::hash<std::string>{}(url)));
      std::filesystem::create_directories(folder_);
      std::ofstream(path, std::ios::binary) << response.Content;
      succeeded(url, path.string());
    } catch (const std::exception&) {
      failed(url);
    }
  }

  std::filesystem::path folder_;
  framework::HttpClient client_;
};

// An engine whose framework facade starts the cross-promotion service against the stand-in ad
// server, with frames stepped on the virtual clock. Each frame first waits (wall clock) for the
// HTTP requests in flight, so runs are deterministic.
class CrossPromoFixture : public ::testing::Test {
 protected:
  CrossPromoFixture() : server_(OVERTAKE_AD_SERVER_CONTENT_DIR) {
    framework::Core::ResetStaticState();
    platform::AdvertisingIdentifier::Reset();
    framework::HttpClient::ResetDefaults();
    ResetDevice();
    RegisterCrossPromoTypes(framework::TypeRegistry::Instance());
    engine::Log::Instance().SetEcho(false);
    EXPECT_TRUE(server_.Start());
  }

  ~CrossPromoFixture() override {
    engine_.reset();
    framework::Core::ResetStaticState();
    // Answers still in flight would reach this fixture's downloads after it is gone.
    for (int i = 0; i < 100 && (i < 2 || framework::HttpClient::RequestsInFlight() > 0); ++i) {
      framework::HttpClient::WaitForRequestsInFlight(std::chrono::seconds(10));
      framework::ThreadUtility::InvokeAwaitingCallbacks();
    }
    platform::AdvertisingIdentifier::Reset();
    framework::HttpClient::ResetDefaults();
    ResetDevice();
    server_.Stop();
  }

  // The device's locale (en-US, read at start-up through the platform's locale class).
  static void ResetDevice() {
    platform::NativeBridge::Reset();
    platform::DeviceLocale::Reset();
    platform::DeviceLocale::Install();
    platform::crosspromotion::WebViews::Install();
    framework::SystemLocaleProvider::Reset();
  }

  // A configuration of `members` (JSON object members), with exceptions logged rather than
  // thrown and the consent service set up without views.
  static std::string WithBasics(const std::string& members) {
    std::string text = R"({"diagnostics": {"throwExceptions": "false"},
      "consent": {"consentTypeViewConfigurations": [], "consentStatusDataTypeName": "Orvantis.Consent.SettingsStoreConsentStatusData"})";
    if (!members.empty()) text += "," + members;
    return text + "}";
  }

  // The "CrossPromo" and "CrossPromo.Vund" nodes for the server; `vundExtra` adds members.
  std::string Configuration(const std::string& vundExtra = {}, const std::string& crossPromoExtra = {}) const {
    return WithBasics(R"("CrossPromo": {"waterfallsSource": "Orvantis.CrossPromo.Vund.VundWaterfallSource")" + crossPromoExtra + R"(},
      "CrossPromo.Vund": {"serviceUrl": ")" + server_.BaseUrl() + R"(", "bannerHtmlContainer": ")" + server_.BaseUrl() +
                      R"(/assets/banner.html")" + vundExtra + "}");
  }

  // Builds the engine, ships `configuration` and starts the facade (the first scene's hook).
  void Start(const std::string& configuration, bool withDownloads = true) {
    engine::EngineOptions options;
    options.paths.persistentDataPath = folder_.Path() / "persistent";
    options.paths.temporaryCachePath = folder_.Path() / "cache";
    options.paths.dataPath = folder_.Path() / "data";
    options.paths.streamingAssetsPath = folder_.Path() / "streaming";
    options.packageIdentifier = packageIdentifier_;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    engine_->RegisterScene("Main", [] {});
    framework::InstallLoadHooks(*engine_);
    engine_->GetResources().RegisterAsset<std::string>("Core/config", std::make_shared<std::string>(configuration));
    engine_->Start("Main");
    // The queue arrives in a later frame, so the files of its ads go through these downloads.
    if (withDownloads && framework::Core::GetService<CrossPromoService>() != nullptr)
      Service().AssetsDownloadManager().SetDownloader(downloads_.Downloader());
  }

  CrossPromoService& Service() {
    auto* service = framework::Core::GetService<CrossPromoService>();
    EXPECT_NE(service, nullptr);
    return *service;
  }

  // One frame, after the requests in flight have been answered.
  void Step() {
    framework::HttpClient::WaitForRequestsInFlight(std::chrono::seconds(10));
    engine_->Step(1.0f / 60.0f);
  }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  // Steps until `done` holds (at most `frames` frames); false when it never did.
  // Steps frames until `done`, at most `frames` of them. The ad server answers on its own
  // thread, so each frame that is not yet done also gives it a few real milliseconds: on a busy
  // machine the frames would otherwise run out before the answer comes.
  bool StepUntil(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) {
      Step();
      if (!done()) usleep(5000);
    }
    return done();
  }

  platform::crosspromotion::WebViews& Views() { return platform::crosspromotion::WebViews::Of(*engine_); }

  TempFolder folder_;
  std::string packageIdentifier_ = kAppId;  // the engine's, as the metadata service reads it
  platform::AdServer server_;
  std::unique_ptr<engine::Engine> engine_;
  FolderDownloads downloads_{folder_.Path() / "persistent" / "Temp"};
  engine::LogCapture log_;
};

}  // namespace crosspromo::testing
