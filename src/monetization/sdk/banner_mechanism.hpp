#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "src/monetization/sdk/ads_provider.hpp"

namespace sdk {


// The bottom banner, as far as the SDK's start-up and the full-screen ads use it: whether the
// game wants it, whether it is on screen, stepping aside while a full-screen ad shows (until a
// video outcome or an interstitial's close or failure), and the provider that shows it. Lives
// on "BannerMechanism" under the SDK root.
class BannerMechanism final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "BannerMechanism";

  void Awake() override;

  void SetAdsProvider(IAdsProvider* provider);
  void ShowBanner();
  // Hides it; with `hideByUser` the game no longer wants it.
  void HideBanner(bool hideByUser);
  // A full-screen ad is about to show: the banner steps aside until it ends.
  void FullscreenAdShowed();
  [[nodiscard]] bool BannerOnScreen() const { return bannerOnScreen_; }
  [[nodiscard]] bool InterstitialOnScreen() const { return interstitialOnScreen_; }

  engine::Event<> BannerShown{"BannerMechanism.BannerShown"};

 private:
  void FullscreenAdEnded();
  void Refresh();

  AdsProviderHandle adsProvider_;
  bool bannerShouldBeShowed_ = false;
  bool bannerOnScreen_ = false;
  bool interstitialOnScreen_ = false;
};

// The device-region and whitelist helpers start-up creates (their questions are offered to the
// game; nothing in the SDK's start-up asks them).
class DeviceRegionMechanism final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "DeviceRegionMechanism";
};

class WhitelistMechanism final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "WhitelistMechanism";
  static WhitelistMechanism* instance() { return instance_.Get(); }
  static void Register(WhitelistMechanism* mechanism) { instance_ = mechanism; }
  static void ResetForTests() { instance_.Reset(); }

 private:
  static engine::Ref<WhitelistMechanism> instance_;
};

}  // namespace sdk
