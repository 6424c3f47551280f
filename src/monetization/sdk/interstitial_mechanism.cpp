/*
 * Picks the source of each interstitial and forwards what becomes of it. SetAdsProvider wires the
 * provider's events, and Initialize reads the interval at once and again after a remote-config
 * fetch. ShowInterstitial tries a due cross-promotion ad, then the provider, then cross-promotion
 * as a fallback, and otherwise reports failure. The held cross-promotion ad, the count of provider
 * shows and the banner flag carry state from one call to the next.
 */
#include "src/monetization/sdk/interstitial_mechanism.hpp"

#include "src/monetization/sdk/ads_provider.hpp"
#include "src/monetization/sdk/banner_mechanism.hpp"
#include "src/monetization/sdk/cross_promo_access.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

void InterstitialMechanism::SetAdsProvider(IAdsProvider* provider) {
  if (!adsProvider_.Set(provider)) return;
  provider->EndOfAdEvent().Add(this, [this] { OnInterstitialClose(); });
  provider->InterstitialClickedEvent().Add(this, [this] { InterstitialClickEvent.Raise(); });
  provider->InterstitialDisplayEvent().Add(this, [this](const std::string& placement) { InterstitialDisplayEvent.Raise(placement); });
  provider->AdFailEvent().Add(this, [this] { InterstitialFailEvent.Raise(); });
}

void InterstitialMechanism::Initialize() {
  GetConfiguration();
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add(this, [this] { GetConfiguration(); });
}

void InterstitialMechanism::GetConfiguration() {
  const std::string value = SCSDK::GetParameter("VundInterstitialInterval");
  // An empty parameter keeps the interval already in force, at first -1.
  if (value.empty()) return;
  cpInterstitialInterval_ = ParseInteger(value).value_or(-1);
  // A positive interval preloads an ad for its coming turn; with 0 the load waits until the ad is
  // needed.
  if (cpInterstitialInterval_ > 0 && !cpInterstitial_) LoadCrossPromo();
}

void InterstitialMechanism::StartCachingInterstitial() {
  if (IAdsProvider* provider = Provider()) provider->StartCachingInterstitial();
}

bool InterstitialMechanism::IsInterstitialReady(const std::string& placement) {
  if (IAdsProvider* provider = Provider(); provider && provider->IsInterstitialReady(placement)) return true;
  if (cpInterstitial_) return true;
  LoadCrossPromo();
  return cpInterstitial_ != nullptr;
}

void InterstitialMechanism::LoadCrossPromo() {
  if (cpInterstitialInterval_ < 0 || cpInterstitial_) return;
  cpInterstitial_ = GetCrossPromoAd(crosspromo::AdUnit::Interstitial);
  if (!cpInterstitial_) return;
  // The ids are kept so that DestroyCrossPromo can remove exactly these handlers, in the same
  // slots.
  cpSubscriptions_[0] = cpInterstitial_->Clicked().Add(this, [this] { InterstitialClickEvent.Raise(); });
  cpSubscriptions_[1] = cpInterstitial_->Shown().Add(this, [this] { OnCrossPromoShown(); });
  cpSubscriptions_[2] = cpInterstitial_->Hidden().Add(this, [this] { StartRoutine(CrossPromoHidden()); });
  cpSubscriptions_[3] = cpInterstitial_->ShowFailed().Add(this, [this] { StartRoutine(CrossPromoFailed()); });
}

void InterstitialMechanism::DestroyCrossPromo() {
  if (!cpInterstitial_) return;
  // The field is emptied before the ad is destroyed, while the local pointer keeps the ad alive to
  // the end of this method.
  const std::shared_ptr<crosspromo::IAd> ad = std::move(cpInterstitial_);
  cpInterstitial_.reset();
  ad->Clicked().Remove(cpSubscriptions_[0]);
  ad->Shown().Remove(cpSubscriptions_[1]);
  ad->Hidden().Remove(cpSubscriptions_[2]);
  ad->ShowFailed().Remove(cpSubscriptions_[3]);
  ad->Destroy();
}

void InterstitialMechanism::ShowInterstitial(const std::string& placement) {
  lastPlacement_ = placement;
  // The cross-promotion turn.
  if (cpInterstitialInterval_ > 0 && normalAdsCounter_ + 1 >= cpInterstitialInterval_) {
    // With an interval of 3, two provider shows bring the counter to 2, and the third request gets
    // here because 2 + 1 >= 3. If no ad can be had, the request goes on to the provider and the
    // next one tries cross-promotion again.
    LoadCrossPromo();
    if (cpInterstitial_) {
      ShowCrossPromo();
      return;
    }
  }
  if (IAdsProvider* provider = Provider(); provider && provider->IsInterstitialReady(placement)) {
    ++normalAdsCounter_;
    provider->ShowAdWithLocation(placement);
    return;
  }
  // Cross-promotion as the fallback.
  if (cpInterstitialInterval_ >= 0) {
    LoadCrossPromo();
    if (cpInterstitial_) {
      ShowCrossPromo();
      return;
    }
  }
  StartRoutine(RaiseFailAtEndOfFrame());
}

void InterstitialMechanism::ShowCrossPromo() {
  // Reset as the show starts, so a show that then fails also begins a new count.
  normalAdsCounter_ = 0;
  cpInterstitial_->Show();
}

void InterstitialMechanism::OnCrossPromoShown() {
  BannerMechanism* banner = SCSDK::Banner();
  if (banner && banner->IsBannerOnScreen()) {
    SCSDK::HideBanner();
    // Remembered only when a banner was really on screen, so closing does not bring up one that
    // was not there.
    showBannerAgain_ = true;
  }
  InterstitialDisplayEvent.Raise(lastPlacement_);
}

engine::Routine InterstitialMechanism::CrossPromoHidden() {
  co_await engine::EndOfFrame{};
  // Done after the wait, outside the ad's own Hidden event, and before the close event, whose
  // handlers therefore find no ad held. The next ad is loaded by a later request.
  DestroyCrossPromo();
  if (showBannerAgain_) {
    SCSDK::ShowBanner();
    showBannerAgain_ = false;
  }
  InterstitialCloseEvent.Raise();
}

engine::Routine InterstitialMechanism::CrossPromoFailed() {
  co_await engine::EndOfFrame{};
  DestroyCrossPromo();
  InterstitialFailEvent.Raise();
}

void InterstitialMechanism::OnInterstitialClose() {
  if (showBannerAgain_) {
    SCSDK::ShowBanner();
    showBannerAgain_ = false;
  }
  InterstitialCloseEvent.Raise();
}

engine::Routine InterstitialMechanism::RaiseFailAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  InterstitialFailEvent.Raise();
}

}  // namespace sdk
