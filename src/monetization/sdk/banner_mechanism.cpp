#include "src/monetization/sdk/banner_mechanism.hpp"

#include "src/monetization/sdk/ads_provider.hpp"
#include "src/monetization/sdk/scsdk.hpp"

namespace sdk {

engine::Ref<WhitelistMechanism> WhitelistMechanism::instance_;

void BannerMechanism::Awake() {
  SCSDK::VideoSuccessEvent.Add(this, [this] { FullscreenAdEnded(); });
  SCSDK::VideoFailEvent.Add(this, [this] { FullscreenAdEnded(); });
  SCSDK::VideoCancelEvent.Add(this, [this] { FullscreenAdEnded(); });
  SCSDK::InterstitialCloseEvent.Add(this, [this] { FullscreenAdEnded(); });
  SCSDK::InterstitialFailEvent.Add(this, [this] { FullscreenAdEnded(); });
}

void BannerMechanism::SetAdsProvider(IAdsProvider* provider) {
  if (!adsProvider_.Set(provider)) return;
  provider->BannerShowEvent().Add(this, [this] { BannerShown.Raise(); });
  Refresh();
}

void BannerMechanism::ShowBanner() {
  bannerShouldBeShowed_ = true;
  Refresh();
}

void BannerMechanism::HideBanner(bool hideByUser) {
  if (hideByUser) bannerShouldBeShowed_ = false;
  if (IAdsProvider* provider = adsProvider_.Get(); provider && bannerOnScreen_) provider->HideBanner();
  bannerOnScreen_ = false;
}

void BannerMechanism::FullscreenAdShowed() {
  interstitialOnScreen_ = true;
  HideBanner(false);
}

void BannerMechanism::FullscreenAdEnded() {
  if (!interstitialOnScreen_) return;
  interstitialOnScreen_ = false;
  Refresh();
}

void BannerMechanism::Refresh() {
  if (!bannerShouldBeShowed_ || interstitialOnScreen_ || bannerOnScreen_) return;
  IAdsProvider* provider = adsProvider_.Get();
  if (!provider) return;
  provider->ShowBanner();
  bannerOnScreen_ = true;
}

}  // namespace sdk
