#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "platform/ad_id/advertising_identifier.hpp"
#include "platform/ads/remote_config.hpp"
#include "platform/attribution/attribution_sdk.hpp"
#include "platform/firebase/firebase_analytics.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/mediation/mediation_sdk.hpp"
#include "platform/native/native_bridge.hpp"
#include "platform/privacy/privacy_popup.hpp"
#include "platform/social/social_sdk.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/metadata/system_locale_provider.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "support/sdk_device.hpp"

namespace sdk_testing {

// One consent kind's stored answer: 1 granted, 2 denied.
struct StoredConsent {
  const char* kind;
  int status;
};

// A phone with the SDK's stand-ins and the shipped framework configuration, started with a
// chosen property list and stored consent; the SDK is started by `Start`.
class SdkFixture : public ::testing::Test {
 protected:
  SdkFixture() {
    engine::Log::Instance().SetEcho(std::getenv("SDK_ECHO") != nullptr);
    Reset();
  }
  ~SdkFixture() override {
    if (engine_) engine_->Quit();
    Reset();
    engine_.reset();
    engine::Log::Instance().SetEcho(true);
  }

  static void Reset() { testing_support::ResetSdkDevice(); }

  // A new device: `plist` shipped, the answers `consent` stored (the kinds not listed are
  // asked by the privacy pop-up, which nobody answers).
  void Make(const std::string& plist, const std::vector<StoredConsent>& consent,
            const std::vector<std::pair<std::string, int>>& settings = {}) {
    if (engine_) {
      engine_->Quit();
      engine_.reset();
      Reset();
    }
    engine::EngineOptions options;
    if (!packageIdentifier.empty()) options.packageIdentifier = packageIdentifier;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    engine_->RegisterScene("Main", [] {});
    testing_support::InstallSdkDevice(*engine_, plist, false);
    for (const StoredConsent& answer : consent)
      engine_->GetSettings().SetInt(std::string("consent_status_") + answer.kind, answer.status);
    for (const auto& [key, value] : settings) engine_->GetSettings().SetInt(key, value);
  }
  // Every kind the pop-up asks for granted.
  void MakeGranted(const std::string& plist = testing_support::FastStartPlist()) {
    Make(plist, {{"PrivacyPolicy", 1}, {"Analytics", 1}, {"Profiling", 1}, {"Over16YearsOld", 1}});
  }

  void Start() {
    engine_->Start("Main");
    sdk::SCSDK::StartSCSDK();
  }

  engine::Engine& Host() { return *engine_; }
  void Step(int frames = 1) { engine_->StepFrames(frames); }
  void StepSeconds(float seconds) { engine_->StepSeconds(seconds); }
  // Steps until `done` or `seconds` of real time have passed; the real time it took.
  float StepUntil(const std::function<bool()>& done, float seconds) {
    const float start = engine::Time::RealtimeSinceStartup();
    while (!done() && engine::Time::RealtimeSinceStartup() - start < seconds) Step();
    return engine::Time::RealtimeSinceStartup() - start;
  }
  float Now() const { return engine::Time::RealtimeSinceStartup(); }

  platform::MediationSdk& Mediation() { return platform::MediationSdk::Of(Host()); }
  platform::AttributionSdk& Attribution() { return platform::AttributionSdk::Of(Host()); }
  platform::SocialSdk& Social() { return platform::SocialSdk::Of(Host()); }
  platform::RemoteConfig& Remote() { return platform::RemoteConfig::Of(Host()); }
  std::shared_ptr<platform::FirebaseAnalytics> Analytics() { return platform::FirebaseAnalytics::Installed(); }
  // The names of the events the analytics service sent.
  std::vector<std::string> SentEvents() {
    std::vector<std::string> names;
    for (const auto& event : Analytics()->Sent()) names.push_back(event.name);
    return names;
  }

  bool AdsReady() { return sdk::SCSDK::IsRewardedReady("CONTINUE"); }

  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
  // The application identifier of the next `Make` (the engine's default when empty).
  std::string packageIdentifier;
};

}  // namespace sdk_testing
