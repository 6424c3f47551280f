#pragma once

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "src/crosspromo/ad_interfaces.hpp"
#include "src/monetization/sdk/ads_provider.hpp"

namespace sdk {

// The bottom banner. It remembers whether the game wants one (`bannerShouldBeShowed`) apart
// from whether a banner turn is on screen (`bannerOnScreen`): a full-screen ad clears the
// second and keeps the first, and any of the five full-screen outcomes brings the banner back.
//
// Turns alternate by the remote "VundBannerInterval" (the first turn of a launch is a
// cross-promotion turn when it is 1 or more, then interval − 1 provider turns) and are
// reloaded after the remote "BannerRefreshTime" (empty or 0: 20 s of real time; below 5 s,
// negative or not finite: logged, then 20 s). One
// cross-promotion banner is held and reused over its turns until it has been on screen for
// more than one refresh period in total; then it is destroyed. Before the provider exists a
// show waits for it, checking once a second. Lives on "BannerMechanism" under the SDK root;
// the game's own flow never asks for it.
//
// A cross-promotion banner the web view has given up (shown over by another) is dropped, and
// no error of the cross-promotion handle escapes a show or a refresh.
class BannerMechanism final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "BannerMechanism";
  static constexpr float kDefaultRefreshSeconds = 20.0f;
  // Shorter periods (and negative or non-finite ones) are logged and replaced by the default.
  static constexpr float kMinimumRefreshSeconds = 5.0f;
  static constexpr float kProviderCheckSeconds = 1.0f;

  // The live mechanism, or null.
  [[nodiscard]] static BannerMechanism* Instance() { return instance_.Get(); }
  // Whether the live mechanism has a banner turn on screen.
  [[nodiscard]] static bool BannerOnScreen();

  void Awake() override;
  void Update() override;

  [[nodiscard]] IAdsProvider* AdsProvider() const { return adsProvider_.Get(); }
  // Replaces the provider (its banner-shown event then hides a provider banner that shows
  // itself during a cross-promotion turn).
  void SetAdsProvider(IAdsProvider* provider);
  void ShowBanner();
  // Hides the banner; with `userAction` the game no longer wants it.
  void HideBanner(bool userAction);
  // A full-screen ad is about to show: the banner steps aside until it ends.
  void FullscreenAdShowed();

  [[nodiscard]] bool IsBannerOnScreen() const { return bannerOnScreen_; }
  [[nodiscard]] bool BannerShouldBeShowed() const { return bannerShouldBeShowed_; }
  [[nodiscard]] bool InterstitialOnScreen() const { return interstitialOnScreen_; }
  [[nodiscard]] bool VundOnScreen() const { return vundOnScreen_; }
  [[nodiscard]] bool BannerQueued() const { return bannerQueued_; }
  [[nodiscard]] int Count() const { return count_; }
  [[nodiscard]] float RefreshTimer() const { return refreshTimer_; }
  [[nodiscard]] float VundBannerTime() const { return vundBannerTime_; }
  [[nodiscard]] const std::shared_ptr<crosspromo::IAd>& HeldCrossPromoBanner() const { return currentlyDisplayedCrossPromoBanner_; }

  // Raised when a cross-promotion banner is shown (`BannerShowedEvent` is the same event).
  engine::Event<> BannerShown{"BannerMechanism.BannerShown"};
  engine::Event<>& BannerShowedEvent() { return BannerShown; }

  static void ResetForTests() { instance_.Reset(); }

 private:
  void AfterFullscreenAd();
  void CatchBanner();
  void ReadRefreshTime();
  void ReadInterval();
  void CrossPromoTurn();
  engine::Routine WaitForProvider();
  // Runs `step` on the held cross-promotion banner; an error drops the banner (logged).
  template <typename Step>
  void WithHeldBanner(const char* what, Step step);
  void DropHeldBanner();

  static engine::Ref<BannerMechanism> instance_;

  AdsProviderHandle adsProvider_;
  engine::SubscriptionId providerSubscription_ = 0;
  std::shared_ptr<crosspromo::IAd> currentlyDisplayedCrossPromoBanner_;
  engine::SubscriptionId heldShownSubscription_ = 0;
  bool bannerOnScreen_ = false;
  bool bannerShouldBeShowed_ = false;
  int count_ = 0;
  int interval_ = 0;
  float timer_ = 0.0f;
  float refreshTimer_ = 0.0f;
  bool timerRunning_ = false;
  float vundBannerTime_ = 0.0f;
  bool vundOnScreen_ = false;
  bool interstitialOnScreen_ = false;
  bool bannerQueued_ = false;
};

}  // namespace sdk
