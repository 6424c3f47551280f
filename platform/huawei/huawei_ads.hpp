#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/native_bridge.hpp"

namespace platform {

// Stand-in of the phone maker's ads plug-in class `com.vellmar.plugins.huawei.ads.HuaweiAds`.
// The static "getInstance" gives the plug-in object and the static text field
// `kReceiverField` names the scene object its callbacks go to. On the object: "initialize"
// (interstitial, video and banner ad-unit ids), "setTestMode", "setConsent", and per ad kind a
// load, readiness questions and a show ("loadInterstitial", "isInterstitialLoaded",
// "isInterstitialLoading", "showInterstitial", "loadRewardedVideo", "isRewardedVideoLoaded",
// "isRewardedVideoShown", "showRewardedVideo", "loadBanner", "isBannerLoaded", "showBanner",
// "hideBanner").
//
// Answers are messages by method name ("OnVideoLoadSucceeded", ...) with a short message text,
// through the native bridge's queue on the engine's real-time clock; the plug-in's state changes
// as each answer is delivered. What happens is scripted by the public fields. One per process
// (installed per engine by the player and tests).
class HuaweiAds final : public NativeClass, public std::enable_shared_from_this<HuaweiAds> {
 public:
  static constexpr const char* kClassName = "com.vellmar.plugins.huawei.ads.HuaweiAds";
  static constexpr const char* kReceiverField = "RECEIVER_OBJECT_NAME";
  static constexpr const char* kReceiverName = "HuaweiAdsReceiver";

  static std::shared_ptr<HuaweiAds> Install();
  static std::shared_ptr<HuaweiAds> Installed();

  NativeValue CallStatic(std::string_view method, const NativeArgs& args) override;
  [[nodiscard]] NativeValue GetStaticField(std::string_view field) const override;

  // Scripted behaviour.
  bool fill = true;                  // interstitial and video loads succeed
  bool videoFill = true;             // video loads succeed (with `fill`)
  bool bannerFill = true;            // banner loads succeed
  float loadSeconds = 0.5f;          // from a load to its answer
  bool displayFails = false;         // shown ads fail on screen
  bool closeEarly = false;           // the viewer closes videos halfway (cancelled, no reward)
  float videoSeconds = 3.0f;         // a rewarded video's length
  float interstitialSeconds = 2.0f;  // an interstitial is closed this long after it opens

  // What the plug-in was given and is doing.
  [[nodiscard]] const std::vector<std::string>& AdUnits() const { return adUnits_; }
  [[nodiscard]] bool TestMode() const { return testMode_; }
  [[nodiscard]] bool Consent() const { return consent_; }
  [[nodiscard]] bool BannerVisible() const { return bannerVisible_; }
  [[nodiscard]] bool VideoLoaded() const { return videoLoaded_; }
  [[nodiscard]] bool InterstitialLoaded() const { return interstitialLoaded_; }

  // The calls on the plug-in object (the bridge records them under the class name).
  NativeValue Call(std::string_view method, const NativeArgs& args);

 private:
  void Answer(std::string method, float delay);
  void Load(bool HuaweiAds::*loading, bool HuaweiAds::*loaded, bool fills, const char* succeeded, const char* failed);
  void ShowInterstitial();
  void ShowVideo();

  std::shared_ptr<NativeObject> object_;
  std::vector<std::string> adUnits_;
  bool testMode_ = false;
  bool consent_ = false;
  bool interstitialLoaded_ = false;
  bool interstitialLoading_ = false;
  bool videoLoaded_ = false;
  bool videoLoading_ = false;
  bool videoShown_ = false;
  bool bannerLoaded_ = false;
  bool bannerLoading_ = false;
  bool bannerVisible_ = false;
};

}  // namespace platform
