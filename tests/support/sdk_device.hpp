#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "framework/support/start_up.hpp"
#include "platform/ad_id/advertising_identifier.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/native/native_bridge.hpp"
#include "platform/privacy/privacy_popup.hpp"
#include "platform/sdk_stand_ins.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/metadata/system_locale_provider.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "src/framework/reflection/type_registry.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/sdk_types.hpp"

namespace testing_support {

// A property list that starts the ads as soon as attribution exists (no deep-link waits).
inline std::string FastStartPlist(const std::string& extraEntries = {}) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>AppsFlyer_appId</key><string>com.vellmar.overtake</string>
<key>AppsFlyer_devKey</key><string>devkey</string>
<key>Facebook_appId</key><string>100</string>
<key>appId</key><string>com.vellmar.overtake</string>
<key>AppLovin_id</key><string>sdk-key</string>
<key>applovin_video_id</key><string>video-unit</string>
<key>applovin_interstitial_id</key><string>interstitial-unit</string>
<key>applovin_banner_id</key><string>banner-unit</string>
)" + extraEntries + "</dict></plist>";
}

// An address on this machine that nothing listens on: the connectivity probe is refused.
inline constexpr const char* kClosedLoopbackUrl = "http://127.0.0.1:9/";

// The shipped framework configuration with the connectivity probe sent to `probeUrl`, so no
// test asks the public page.
inline std::string ConfigurationProbing(const std::string& probeUrl = kClosedLoopbackUrl) {
  std::string text = framework::testing::ShippedConfiguration();
  const std::string shipped = "https://www.example.com/";
  if (const std::size_t at = text.find(shipped); at != std::string::npos) text.replace(at, shipped.size(), probeUrl);
  return text;
}

// Forgets the SDK, the framework's facade and the device's stand-ins (tests run many engines
// in one process).
inline void ResetSdkDevice() {
  sdk::SCSDK::ResetForTests();
  framework::Core::ResetStaticState();
  framework::ThreadUtility::InvokeAwaitingCallbacks();
  framework::SystemLocaleProvider::Reset();
  platform::NativeBridge::Reset();
  platform::PrivacyPopup::Reset();
  platform::DeviceLocale::Reset();
  platform::AdvertisingIdentifier::Reset();
}

// Makes `host` a phone for the ad and analytics SDK: the SDK's stand-ins, the privacy pop-up and
// locale stand-ins, the shipped framework configuration, the property list `plist`, and a
// returning user who has granted the kinds the privacy pop-up asks for (unless `consented` is
// false: then the pop-up shows and nobody answers). Call before `Start`.
inline void InstallSdkDevice(engine::Engine& host, const std::string& plist = FastStartPlist(), bool consented = true) {
  platform::InstallSdkStandIns();
  sdk::RegisterSdkTypes(framework::TypeRegistry::Instance());
  platform::PrivacyPopup::Install();
  platform::DeviceLocale::Install();
  host.GetResources().RegisterAsset<std::string>("Core/config", std::make_shared<std::string>(ConfigurationProbing()));
  host.GetResources().RegisterAsset<std::string>("Android/AndroidConfiguration", std::make_shared<std::string>(plist));
  if (consented)
    for (const char* kind : {"PrivacyPolicy", "Analytics", "Profiling", "Over16YearsOld"})
      host.GetSettings().SetInt(std::string("consent_status_") + kind, 1);
  framework::InstallLoadHooks(host);
}

}  // namespace testing_support
