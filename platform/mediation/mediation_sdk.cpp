/*
 * Simulates an ad network on a timed queue. Calls are logged first and then checked, so the log
 * also holds refused ones. Initialisation must finish before loads are accepted or ads count as
 * ready; a load then fills a readiness map by ad unit, and a show spends that entry, marks the ad
 * as on screen and queues its display, revenue and close events. Rewarded ads and interstitials
 * have separate maps and on-screen ids but share the loading and screen-covering steps.
 */
#include "platform/mediation/mediation_sdk.hpp"

#include "platform/native/native_bridge.hpp"

namespace platform {

void MediationSdk::SetUserId(const std::string& userId) {
  Record("SetUserId " + userId);
  userId_ = userId;
}

void MediationSdk::SetSdkKey(const std::string& sdkKey) {
  Record("SetSdkKey " + sdkKey);
  sdkKey_ = sdkKey;
}

void MediationSdk::InitializeSdk() {
  Record("InitializeSdk");
  // A repeated call, during or after initialisation, raises no further event.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  NativeBridge::Post([this] {
    // The flags change before the event is raised, so a handler can start loading at once; `Load`
    // would otherwise ignore it.
    initializing_ = false;
    initialized_ = true;
    OnSdkInitialized.Raise();
  }, initSeconds);
}

void MediationSdk::SetHasUserConsent(bool consent) {
  Record(std::string("SetHasUserConsent ") + (consent ? "true" : "false"));
  hasUserConsent_ = consent;
}

void MediationSdk::SetDoNotSell(bool doNotSell) {
  Record(std::string("SetDoNotSell ") + (doNotSell ? "true" : "false"));
  doNotSell_ = doNotSell;
}

// Matches from the start of each line: "LoadRewardedAd" counts the loads of every ad unit,
// "LoadRewardedAd a" only those whose id begins with "a".
int MediationSdk::CallCount(std::string_view prefix) const {
  int count = 0;
  for (const std::string& call : calls_)
    if (call.compare(0, prefix.size(), prefix) == 0) ++count;
  return count;
}

void MediationSdk::Load(const std::string& adUnitId, bool fills, std::map<std::string, bool>& ready,
                        engine::Event<const std::string&>& loaded, engine::Event<const std::string&>& failed) {
  // A load before initialisation gets no answer at all, not even a failure. Later, `fills` is
  // fixed at the call, while the readiness entry changes only when the answer is due, just before
  // its event.
  if (!initialized_) return;
  NativeBridge::Post([&ready, &loaded, &failed, adUnitId, fills] {
    ready[adUnitId] = fills;
    (fills ? loaded : failed).Raise(adUnitId);
  }, loadSeconds);
}

void MediationSdk::CoverScreen() {
  // Computed from both ids, so closing one kind of ad keeps the screen covered while the other is
  // still up.
  host_.GetInput().SetScreenCovered(!rewardedOnScreen_.empty() || !interstitialOnScreen_.empty());
}

ImpressionInfo MediationSdk::Impression(const std::string& adUnitId, const std::string& placement) const {
  return ImpressionInfo{adUnitId, networkName, placement, revenue};
}

void MediationSdk::LoadRewardedAd(const std::string& adUnitId) {
  Record("LoadRewardedAd " + adUnitId);
  Load(adUnitId, fill && rewardedFill, rewardedReady_, OnRewardedLoaded, OnRewardedLoadFailed);
}

bool MediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
  const auto found = rewardedReady_.find(adUnitId);
  return initialized_ && found != rewardedReady_.end() && found->second;
}

void MediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  Record("ShowRewardedAd " + adUnitId + " " + placement);
  if (!IsRewardedAdReady(adUnitId) || !rewardedOnScreen_.empty()) return;
  // The ad is spent before any outcome is chosen, so failed and silent shows also need a new load.
  // A silent show never sets the on-screen id and so does not block the next one.
  rewardedReady_[adUnitId] = false;
  if (silentShows) return;
  if (displayFails) {
    NativeBridge::Post([this, adUnitId] { OnRewardedDisplayFailed.Raise(adUnitId); });
    return;
  }
  rewardedOnScreen_ = adUnitId;
  CoverScreen();
  // Built now, so changing `revenue` or `networkName` before the event is raised does not alter
  // this impression.
  const ImpressionInfo impression = Impression(adUnitId, placement);
  NativeBridge::Post([this, adUnitId, impression] {
    OnRewardedDisplayed.Raise(adUnitId);
    OnRewardedRevenuePaid.Raise(impression);
  });
  const bool watched = !closeEarly;
  const float closeAt = watched ? videoSeconds : videoSeconds * 0.5f;
  // With a 3-second video, a delay of 1 puts the reward at 4, after the close, and a delay of -1
  // puts it at 2. The two tests below exclude each other, so a watched video queues exactly one
  // reward.
  const float rewardAt = closeAt + rewardDelay;
  auto reward = [this, adUnitId] { OnRewardedReceivedReward.Raise(adUnitId); };
  // A reward due at the close arrives just before it, as the network reports it.
  if (watched && rewardAt <= closeAt) NativeBridge::Post(reward, rewardAt);
  NativeBridge::Post([this, adUnitId] {
    // Cleared before the event, so a handler of the hidden event can show the next ready ad
    // straight away.
    rewardedOnScreen_.clear();
    CoverScreen();
    OnRewardedHidden.Raise(adUnitId);
  }, closeAt);
  if (watched && rewardAt > closeAt) NativeBridge::Post(reward, rewardAt);
}

void MediationSdk::LoadInterstitial(const std::string& adUnitId) {
  Record("LoadInterstitial " + adUnitId);
  Load(adUnitId, fill, interstitialReady_, OnInterstitialLoaded, OnInterstitialLoadFailed);
}

bool MediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
  const auto found = interstitialReady_.find(adUnitId);
  return initialized_ && found != interstitialReady_.end() && found->second;
}

void MediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
  Record("ShowInterstitial " + adUnitId + " " + placement);
  if (!IsInterstitialReady(adUnitId) || !interstitialOnScreen_.empty()) return;
  interstitialReady_[adUnitId] = false;
  if (displayFails) {
    NativeBridge::Post([this, adUnitId] { OnInterstitialDisplayFailed.Raise(adUnitId); });
    return;
  }
  interstitialOnScreen_ = adUnitId;
  CoverScreen();
  const ImpressionInfo impression = Impression(adUnitId, placement);
  NativeBridge::Post([this, adUnitId, impression] {
    OnInterstitialDisplayed.Raise(adUnitId);
    OnInterstitialRevenuePaid.Raise(impression);
  });
  NativeBridge::Post([this, adUnitId] {
    interstitialOnScreen_.clear();
    CoverScreen();
    OnInterstitialHidden.Raise(adUnitId);
  }, interstitialSeconds);
}

void MediationSdk::CreateBanner(const std::string& adUnitId) {
  Record("CreateBanner " + adUnitId);
  bannerCreated_ = true;
}

void MediationSdk::ShowBanner(const std::string& adUnitId) {
  Record("ShowBanner " + adUnitId);
  // Without an earlier `CreateBanner` the call is recorded but nothing becomes visible.
  if (bannerCreated_) bannerVisible_ = true;
}

void MediationSdk::HideBanner(const std::string& adUnitId) {
  Record("HideBanner " + adUnitId);
  bannerVisible_ = false;
}

void MediationSdk::MakeRewardedReady(const std::string& adUnitId) {
  // Skips the queue and the fill flags, yet `IsRewardedAdReady` still answers false until
  // initialisation is done.
  rewardedReady_[adUnitId] = true;
  OnRewardedLoaded.Raise(adUnitId);
}

void MediationSdk::ClickRewarded() {
  if (!rewardedOnScreen_.empty()) OnRewardedClicked.Raise(rewardedOnScreen_);
}

void MediationSdk::ClickInterstitial() {
  if (!interstitialOnScreen_.empty()) OnInterstitialClicked.Raise(interstitialOnScreen_);
}

}  // namespace platform
