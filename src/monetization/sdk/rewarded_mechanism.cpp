/*
 * Picks the source of each rewarded video and funnels both sources' outcomes into the same OnVideo
 * handlers. The interval comes from the configuration, at Initialize and again after a
 * remote-config fetch. ShowRewarded tries a due cross-promotion ad, then the provider, and falls
 * back to cross-promotion when the provider has no video. A cross-promotion show ends in a routine
 * that reports the outcome, destroys the ad and loads the next.
 */
#include "src/monetization/sdk/rewarded_mechanism.hpp"

#include "src/crosspromo/units/rewarded.hpp"
#include "src/monetization/sdk/ads_provider.hpp"
#include "src/monetization/sdk/cross_promo_access.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

void RewardedMechanism::SetAdsProvider(IAdsProvider* provider) {
  if (!adsProvider_.Set(provider)) return;
  provider->VideoCachedSuccessfulEvent().Add(this, [this] { OnVideoCachedSuccessfulEvent(); });
  provider->VideoDisplayEvent().Add(this, [this](const std::string& placement) { OnVideoDisplayEvent(placement); });
  provider->VideoSuccessEvent().Add(this, [this] { OnVideoSuccessEvent(); });
  provider->VideoFailEvent().Add(this, [this](const std::string& placement) { OnVideoFailEvent(placement); });
  provider->VideoCaneceledEvent().Add(this, [this] { OnVideoCanceledEvent(); });
  provider->VideoClickEvent().Add(this, [this] { OnVideoClickEvent(); });
}

void RewardedMechanism::Initialize() {
  GetConfiguration();
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add(this, [this] { GetConfiguration(); });
}

void RewardedMechanism::GetConfiguration() {
  const std::string value = SCSDK::GetParameter("VundRewardedInterval");
  // An empty parameter leaves the interval as it is, while text that is not a number sets -1,
  // which stops further cross-promotion loads.
  if (value.empty()) return;
  cpRewardedInterval_ = ParseInteger(value).value_or(-1);
  if (cpRewardedInterval_ > 0 && !cpRewarded_) LoadCrossPromo();
}

void RewardedMechanism::LoadCrossPromo() {
  if (cpRewardedInterval_ < 0 || cpRewarded_) return;
  // The concrete type is needed for GrantReward; an ad of another type gives null and counts as no
  // ad.
  cpRewarded_ = std::dynamic_pointer_cast<crosspromo::Rewarded>(GetCrossPromoAd(crosspromo::AdUnit::Rewarded));
  if (!cpRewarded_) return;
  cpSubscriptions_[0] = cpRewarded_->Clicked().Add(this, [this] { OnVideoClickEvent(); });
  // The placement is read when the ad is shown, not when this handler is added, so a preloaded ad
  // reports the placement of the request that showed it.
  cpSubscriptions_[1] = cpRewarded_->Shown().Add(this, [this] { OnVideoDisplayEvent(lastPlacement_); });
  cpSubscriptions_[2] = cpRewarded_->Hidden().Add(this, [this] { StartRoutine(CrossPromoHidden()); });
  cpSubscriptions_[3] = cpRewarded_->ShowFailed().Add(this, [this] { StartRoutine(CrossPromoFailed()); });
}

void RewardedMechanism::DestroyCrossPromo() {
  if (!cpRewarded_) return;
  // Keeps the ad alive while its handlers are removed and it is destroyed, with the field already
  // empty.
  const std::shared_ptr<crosspromo::Rewarded> ad = std::move(cpRewarded_);
  cpRewarded_.reset();
  ad->Clicked().Remove(cpSubscriptions_[0]);
  ad->Shown().Remove(cpSubscriptions_[1]);
  ad->Hidden().Remove(cpSubscriptions_[2]);
  ad->ShowFailed().Remove(cpSubscriptions_[3]);
  ad->Destroy();
}

bool RewardedMechanism::IsRewardedReady(const std::string& placement) {
  // A provider's answer is final; a cross-promotion ad counts here only when there is no provider.
  if (IAdsProvider* provider = Provider()) return provider->IsVideoAvailable(placement);
  LoadCrossPromo();
  return cpRewarded_ != nullptr;
}

bool RewardedMechanism::IsRewardedShowed() {
  IAdsProvider* provider = Provider();
  return provider != nullptr && provider->IsVideoShowed();
}

void RewardedMechanism::ShowRewarded(const std::string& placement) {
  lastPlacement_ = placement;
  if (cpRewardedInterval_ > 0 && normalAdsCounter_ + 1 >= cpRewardedInterval_) {
    // With an interval of 2, the first request goes to the provider and raises the counter to 1;
    // the second gets here because 1 + 1 >= 2. If no ad can be loaded, the provider is tried
    // instead and the turn stays due.
    LoadCrossPromo();
    if (cpRewarded_) {
      ShowCrossPromo();
      return;
    }
  }
  IAdsProvider* provider = Provider();
  if (provider == nullptr || !provider->IsVideoAvailable(placement)) {
    // An interval of 0 never makes a turn due above, but it does allow this fallback; -1 rules out
    // both.
    if (cpRewardedInterval_ >= 0) LoadCrossPromo();
    if (cpRewardedInterval_ >= 0 && cpRewarded_) {
      ShowCrossPromo();
    } else {
      StartRoutine(FailAtEndOfFrame());
    }
    return;
  }
  // Counts requests handed to the provider, whatever their outcome.
  ++normalAdsCounter_;
  provider->ShowVideo(placement);
}

void RewardedMechanism::ShowCrossPromo() {
  normalAdsCounter_ = 0;
  cpRewarded_->Show();
}

engine::Routine RewardedMechanism::FailAtEndOfFrame() {
  // Puts the failure off until the ShowRewarded call has returned, so a caller is not called back
  // from inside it.
  co_await engine::EndOfFrame{};
  OnVideoFailEvent(lastPlacement_);
}

engine::Routine RewardedMechanism::CrossPromoHidden() {
  co_await engine::EndOfFrame{};
  // The ad has to be asked about the reward before DestroyCrossPromo lets go of it. Without a
  // reward, or without an ad, the video counts as cancelled.
  const bool granted = cpRewarded_ && cpRewarded_->GrantReward();
  if (granted) {
    OnVideoSuccessEvent();
  } else {
    OnVideoCanceledEvent();
  }
  // Destroying comes first because LoadCrossPromo does nothing while an ad is held.
  DestroyCrossPromo();
  LoadCrossPromo();
}

engine::Routine RewardedMechanism::CrossPromoFailed() {
  co_await engine::EndOfFrame{};
  // A failed show reports the placement of the latest request, then replaces the ad in the same
  // order as after a normal close.
  OnVideoFailEvent(lastPlacement_);
  DestroyCrossPromo();
  LoadCrossPromo();
}

}  // namespace sdk
