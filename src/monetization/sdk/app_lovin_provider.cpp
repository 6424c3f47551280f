/*
 * Runs rewarded videos, interstitials and banners over the mediation SDK and passes its callbacks
 * on as provider events. Initialize reads the ad unit ids, applies consent and starts the SDK; the
 * handlers and first loads wait for OnSdkInitialized. From then on each format refills itself: a
 * load failure schedules a retry, and a closed or undisplayable ad triggers the next load. The SDK
 * callbacks do not pass a placement that is used here, so the show methods store the last one for
 * the events to report.
 */
#include "src/monetization/sdk/app_lovin_provider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "platform/attribution/attribution_sdk.hpp"
#include "platform/mediation/mediation_sdk.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/monetization/sdk/ad_impression_tracker.hpp"
#include "src/monetization/sdk/firebase_binding.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

namespace {
constexpr const char* kAdSettingsClass = "com.facebook.ads.AdSettings";
}

float AppLovinProvider::RetryDelay(float attempts) {
  // The first failure waits about 1.41 s, the second 2 s, the fourth 4 s; the twelfth reaches 2^6
  // = 64 s, and later ones stay there.
  return std::min(std::pow(2.0f, 0.5f * attempts), kLongestRetrySeconds);
}

platform::MediationSdk& AppLovinProvider::Sdk() const { return platform::MediationSdk::Of(engine::Engine::Current()); }

void AppLovinProvider::Initialize(bool autoInterstitialCaching) {
  Utils::Log("START Init AppLovin");
  engine::GameObject* trackerObject = engine::GameObject::Create(AdImpressionTracker::kObjectName);
  AdImpressionTracker* tracker = trackerObject->AddComponent<AdImpressionTracker>();
  impressionTracker_ = tracker;
  tracker->GetLifetimeRevenue();
  // The tracker's object is placed under this one, while impressionTracker_ keeps a reference that
  // OnImpression checks before use.
  trackerObject->GetTransform().SetParent(&GetTransform());
  autoInterstitialCaching_ = autoInterstitialCaching;
  const std::string sdkKey = SCSDK::GetLocalParameter("AppLovin_id");
  videoId_ = SCSDK::GetLocalParameter("applovin_video_id");
  interstitialId_ = SCSDK::GetLocalParameter("applovin_interstitial_id");
  bannerId_ = SCSDK::GetLocalParameter("applovin_banner_id");
  // Set before the SDK starts, so a SetConsent call from here on is applied directly. An earlier
  // call only stored its value, which ApplyConsent picks up now, ahead of InitializeSdk.
  initializeCalled_ = true;
  ApplyConsent();
  platform::MediationSdk& sdk = Sdk();
  sdk.SetUserId(platform::AttributionSdk::Of(engine::Engine::Current()).GetAppsFlyerId());
  // Subscribed before InitializeSdk so that the report cannot be missed, even if it comes during
  // that call.
  initializedSubscription_ = sdk.OnSdkInitialized.Add(this, [this] { OnSdkInitialized(); });
  sdk.SetSdkKey(sdkKey);
  sdk.InitializeSdk();
  Utils::Log("END Init AppLivin");
}

void AppLovinProvider::SetConsent(bool hasConsent) {
  consent_ = hasConsent;
  // A change after the start reaches the network at once.
  if (initializeCalled_) ApplyConsent();
}

void AppLovinProvider::ApplyConsent() {
  if (consent_) {
    // The audience network's data-processing options: an empty list, country 0, state 0. The
    // settings class is optional: without it the call is logged and the flags still set.
    std::shared_ptr<platform::NativeObject> options =
        platform::ObjectOf(platform::NativeBridge::CallStatic("java.lang.reflect.Array", "newInstance", {std::string("java.lang.String"), 0}).value);
    const platform::NativeCallResult set =
        platform::NativeBridge::CallStatic(kAdSettingsClass, "setDataProcessingOptions", {options, 0, 0});
    if (!set.found) Utils::Log("AppLovinProvider::SetConsent the data-processing options could not be set");
    platform::NativeBridge::Release(options);
  }
  platform::MediationSdk& sdk = Sdk();
  // The two flags are opposites: with consent the user may be tracked and data may be sold,
  // without it neither. They are set on both paths, whereas the data-processing options are
  // touched only when consent is given.
  sdk.SetHasUserConsent(consent_);
  sdk.SetDoNotSell(!consent_);
}

void AppLovinProvider::OnSdkInitialized() {
  platform::MediationSdk& sdk = Sdk();
  // Dropping the subscription first makes this a one-time setup; a second report would otherwise
  // register every handler below again and double its events and loads.
  sdk.OnSdkInitialized.Remove(initializedSubscription_);
  // The four formats share one handler, so their revenue is counted and logged in the same way.
  for (auto* paid : {&sdk.OnInterstitialRevenuePaid, &sdk.OnRewardedRevenuePaid, &sdk.OnBannerRevenuePaid,
                     &sdk.OnRewardedInterstitialRevenuePaid})
    paid->Add(this, [this](const platform::ImpressionInfo& impression) { OnImpression(impression); });

  // A successful load ends the streak of failures, so the next failure starts again from the
  // shortest wait.
  sdk.OnRewardedLoaded.Add(this, [this](const std::string&) {
    retryAttempt_ = 0.0f;
    videoCached_.Raise();
  });
  sdk.OnRewardedLoadFailed.Add(this, [this](const std::string&) {
    videoCacheFailed_.Raise();
    // Counted before the delay is computed, so the first failure passes 1 and not 0.
    retryAttempt_ += 1.0f;
    StartRoutine(RetryLoadVideo(RetryDelay(retryAttempt_)));
  });
  sdk.OnRewardedDisplayFailed.Add(this, [this](const std::string&) {
    // Clears any reward flag, so that it cannot turn the next video's close into a success.
    wasRewarded_ = false;
    videoFail_.Raise(lastVideoPlacement_);
    isVideoShowed_ = false;
    LoadVideo();
  });
  sdk.OnRewardedDisplayed.Add(this, [this](const std::string&) { videoDisplay_.Raise(lastVideoPlacement_); });
  sdk.OnRewardedClicked.Add(this, [this](const std::string&) { videoClick_.Raise(); });
  // Only notes the reward. The outcome is raised by EndOfVideo, because the reward may come before
  // or shortly after the video is hidden.
  sdk.OnRewardedReceivedReward.Add(this, [this](const std::string&) { wasRewarded_ = true; });
  sdk.OnRewardedHidden.Add(this, [this](const std::string&) {
    // The outcome is still pending for the grace period while the next video is already being
    // loaded.
    StartRoutine(EndOfVideo());
    isVideoShowed_ = false;
    LoadVideo();
  });
  // The first load comes after the rewarded handlers are in place, so its answer finds them.
  LoadVideo();

  sdk.OnInterstitialLoaded.Add(this, [this](const std::string&) {
    retryInterstitialAttempt_ = 0.0f;
    interstitialCached_.Raise();
  });
  sdk.OnInterstitialLoadFailed.Add(this, [this](const std::string&) {
    interstitialCacheFailed_.Raise();
    retryInterstitialAttempt_ += 1.0f;
    StartRoutine(RetryCacheInterstitial(RetryDelay(retryInterstitialAttempt_)));
  });
  sdk.OnInterstitialDisplayFailed.Add(this, [this](const std::string&) {
    isAdShow_ = false;
    adFail_.Raise();
    // Reloading after a failed display or a close does not look at autoInterstitialCaching_;
    // manual caching holds back only the first load.
    CacheInterstitial();
  });
  sdk.OnInterstitialHidden.Add(this, [this](const std::string&) {
    isAdShow_ = false;
    endOfAd_.Raise();
    CacheInterstitial();
  });
  sdk.OnInterstitialDisplayed.Add(this, [this](const std::string&) { interstitialDisplay_.Raise(lastInterstitialPlacement_); });
  sdk.OnInterstitialClicked.Add(this, [this](const std::string&) { interstitialClicked_.Raise(); });
  if (autoInterstitialCaching_) CacheInterstitial();

  sdk.OnBannerClicked.Add(this, [this](const std::string& adUnit) { bannerClick_.Raise(adUnit); });
  sdk.OnBannerLoadFailed.Add(this, [](const std::string&) {});
  // The banner is created once here; ShowBanner and HideBanner then only switch this ad unit on
  // and off.
  sdk.CreateBanner(bannerId_);
}

// Makes no check that the SDK is initialised, since it is reached only from OnSdkInitialized, the
// handlers registered there and the retry routine.
void AppLovinProvider::LoadVideo() {
  videoRequest_.Raise();
  Sdk().LoadRewardedAd(videoId_);
}

void AppLovinProvider::CacheInterstitial() {
  platform::MediationSdk& sdk = Sdk();
  // StartCachingInterstitial can be called before the SDK is ready; the request is then dropped,
  // with no event and no retry.
  if (!sdk.IsInitialized()) return;
  sdk.LoadInterstitial(interstitialId_);
  interstitialRequest_.Raise();
}

engine::Routine AppLovinProvider::RetryLoadVideo(float seconds) {
  // Waits in real time, so a paused or slowed game clock does not hold the retry back.
  co_await engine::WaitForSecondsRealtime{seconds};
  LoadVideo();
}

engine::Routine AppLovinProvider::RetryCacheInterstitial(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  CacheInterstitial();
}

engine::Routine AppLovinProvider::EndOfVideo() {
  co_await engine::WaitForSecondsRealtime{kRewardGraceSeconds};
  // The flag is copied and cleared before an event is raised, so a listener that starts another
  // video does not pass this reward on to it. A reward arriving 0.3 s after the close still gives
  // videoSuccess_; with none by 0.5 s, videoCanceled_ is raised.
  const bool rewarded = wasRewarded_;
  wasRewarded_ = false;
  if (rewarded) {
    videoSuccess_.Raise();
  } else {
    videoCanceled_.Raise();
  }
}

engine::Routine AppLovinProvider::FailVideoAtEndOfFrame() {
  // Puts the failure off until the frame ends, so ShowVideo has returned to its caller before
  // listeners hear of it.
  co_await engine::EndOfFrame{};
  videoFail_.Raise(lastVideoPlacement_);
}

void AppLovinProvider::StartCachingInterstitial() {
  // With automatic caching on, OnSdkInitialized has made or will make the first request, so a call
  // here adds nothing.
  if (!autoInterstitialCaching_) CacheInterstitial();
}

bool AppLovinProvider::IsInterstitialReady(const std::string&) {
  platform::MediationSdk& sdk = Sdk();
  // The placement is not used: one ad unit serves them all, so readiness is the same for each.
  return sdk.IsInitialized() && sdk.IsInterstitialReady(interstitialId_);
}

void AppLovinProvider::ShowAdWithLocation(const std::string& placement) {
  // An interstitial that is not ready is skipped without an event, unlike a video, which reports a
  // failure.
  if (!IsInterstitialReady(placement)) return;
  lastInterstitialPlacement_ = placement;
  Sdk().ShowInterstitial(interstitialId_, placement);
  isAdShow_ = true;
}

bool AppLovinProvider::IsVideoAvailable(const std::string&) {
  platform::MediationSdk& sdk = Sdk();
  return sdk.IsInitialized() && sdk.IsRewardedAdReady(videoId_);
}

void AppLovinProvider::ShowVideo(const std::string& placement) {
  // Stored before the availability check because the failure event reports it too.
  lastVideoPlacement_ = placement;
  if (!IsVideoAvailable(placement)) {
    StartRoutine(FailVideoAtEndOfFrame());
    return;
  }
  isVideoShowed_ = true;
  Sdk().ShowRewardedAd(videoId_, placement);
}

void AppLovinProvider::ShowBanner() {
  platform::MediationSdk& sdk = Sdk();
  // Until the SDK is initialised there is no banner to show, so the call is dropped and
  // bannerShow_ is not raised.
  if (!sdk.IsInitialized()) return;
  bannerShow_.Raise();
  sdk.ShowBanner(bannerId_);
}

void AppLovinProvider::HideBanner() {
  platform::MediationSdk& sdk = Sdk();
  if (!sdk.IsInitialized()) return;
  sdk.HideBanner(bannerId_);
  bannerHide_.Raise();
}

void AppLovinProvider::OnImpression(const platform::ImpressionInfo& impression) {
  // The parameter must be exactly "TRUE", and it stops only the lifetime sum; the analytics event
  // below is sent either way.
  if (SCSDK::GetParameter("SCSDK_DISABLE_SENDING_IMPRESSION_DATA_IS") != "TRUE") {
    if (AdImpressionTracker* tracker = impressionTracker_.Get()) tracker->IncreaseLifetimeRevenue(impression.revenue);
  }
  // The currency is fixed, so the revenue value is reported as US dollars without conversion.
  FirebaseBinding::LogEvent("ad_impression", EventParameters{{"ad_platform", std::string("appLovinMAX")},
                                                             {"ad_source", impression.networkName},
                                                             {"ad_format", impression.placement},
                                                             {"ad_unit_name", impression.adUnitId},
                                                             {"currency", std::string("USD")},
                                                             {"value", impression.revenue}});
}

}  // namespace sdk

namespace sdk {
AdImpressionTracker* AppLovinProvider::ImpressionTracker() const { return impressionTracker_.Get(); }
}  // namespace sdk
