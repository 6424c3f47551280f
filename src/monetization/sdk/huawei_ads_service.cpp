/*
 * Drives a Java ads plug-in through the native bridge and turns its named callbacks into provider
 * events. Initialize fetches the plug-in object, binds a scene component as the receiver, then
 * sends the ad-unit ids and starts the first loads. Callbacks travel from the component's
 * registered messages to OnCallback, which raises events and schedules reloads as routines on that
 * same component. Component and service point at each other, so the destructor has to cut the
 * link.
 */
#include "src/monetization/sdk/huawei_ads_service.hpp"

#include <array>
#include <utility>

#include "engine/core/routine.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/host/component_host_service.hpp"
#include "src/framework/native/native_proxy_utility.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

namespace {

// The plug-in's 21 callbacks, in the order of its interface.
constexpr std::array<const char*, 21> kCallbacks{
    "OnInterstitialLoadSucceeded", "OnInterstitialLoadFailed", "OnInterstitialOpened", "OnInterstitialClicked",
    "OnInterstitialClosed",        "OnInterstitialFailed",     "OnVideoLoadSucceeded", "OnVideoLoadFailed",
    "OnVideoOpened",               "OnVideoClicked",           "OnVideoClosed",        "OnVideoFinished",
    "OnVideoCancelled",            "OnVideoRewarded",          "OnVideoFailed",        "OnBannerLoadSucceeded",
    "OnBannerLoadFailed",          "OnBannerOpened",           "OnBannerClicked",      "OnBannerClosed",
    "OnBannerFailed"};

}  // namespace

void HuaweiAdsComponent::Awake() {
  for (const char* callback : kCallbacks) {
    // The captured pointer refers to a string literal, so it stays valid however long the handler
    // is registered.
    RegisterMessage(callback, [this, callback](std::string_view message) {
      std::string line = std::string("HuaweiAdsComponent::") + callback;
      if (!message.empty()) line.append(" ").append(message);
      Utils::Log(line);
      // Null until Initialize binds a service and again after that service's destructor; a
      // callback arriving then is logged and dropped.
      if (Service != nullptr) Service->OnCallback(callback);
    });
  }
}

HuaweiAdsService::HuaweiAdsService(float interstitialLoadDelay, float videoLoadDelay)
    : interstitialLoadDelay_(interstitialLoadDelay), videoLoadDelay_(videoLoadDelay) {}

HuaweiAdsService::~HuaweiAdsService() {
  // Pending reloads hold a plain pointer to this service, so they are stopped here. The back
  // pointer is cleared because the scene object can outlive the service.
  if (HuaweiAdsComponent* receiver = receiver_.Get()) {
    receiver->StopAllRoutines();
    receiver->Service = nullptr;
  }
  platform::NativeBridge::Release(javaObject_);
}

void HuaweiAdsService::Log(std::string_view operation) { Utils::Log(std::string("HuaweiAdsService::").append(operation)); }

platform::NativeValue HuaweiAdsService::Call(std::string_view method, platform::NativeArgs args) {
  // There is no object before Initialize or when the plug-in class was not found; the operation is
  // then skipped and yields an empty value.
  if (!javaObject_) return {};
  return platform::NativeBridge::CallInstance(javaObject_, method, std::move(args));
}

bool HuaweiAdsService::Ask(std::string_view method) { return platform::FlagOf(Call(method)); }

void HuaweiAdsService::Initialize(bool autoInterstitialCaching) {
  Log("Initialize");
  shouldAutoloadInterstitials_ = autoInterstitialCaching;
  const platform::NativeCallResult instance = platform::NativeBridge::CallStatic(kPluginClass, "getInstance");
  // On a first call this leaves the plug-in object and the receiver unset, so later operations
  // send nothing and LoadNext schedules nothing.
  if (!instance.found) {
    engine::Debug::LogError(std::string("HuaweiAdsService::Initialize the plug-in class ") + kPluginClass + " cannot be opened");
    return;
  }
  javaObject_ = platform::ObjectOf(instance.value);
  receiverObjectName_ = platform::TextOf(platform::NativeBridge::GetStaticField(kPluginClass, kReceiverField).value);
  HuaweiAdsComponent* receiver = framework::NativeProxyUtility::GetOrAddNativeProxy<HuaweiAdsComponent>(receiverObjectName_);
  // The receiver is bound before the "initialize" call, so that callbacks from it find a service,
  // and before the first loads, whose routines run on the receiver.
  receiver->Service = this;
  receiver_ = receiver;
  interstitialId_ = SCSDK::GetLocalParameter("HUAWEI_ADS_INTERSTITIAL_ID");
  videoId_ = SCSDK::GetLocalParameter("HUAWEI_ADS_VIDEO_ID");
  bannerId_ = SCSDK::GetLocalParameter("HUAWEI_ADS_BANNER_ID");
  Call("initialize", {interstitialId_, videoId_, bannerId_});
  // Compared in lower case, so "TRUE" and "True" both switch test mode on; other text, such as
  // "1", switches it off.
  Call("setTestMode", {ToLower(SCSDK::GetLocalParameter("HUAWEI_ADS_TEST_MODE")) == "true"});
  // Sends the last value given to SetConsent, or false when there was none.
  Call("setConsent", {hasConsent_});
  if (shouldAutoloadInterstitials_) LoadNextInterstitial();
  // The caching switch concerns interstitials; the first video is loaded either way.
  LoadNextVideo();
}

void HuaweiAdsService::SetConsent(bool consent) {
  Log("SetConsent");
  // Kept for Initialize, which passes it to the plug-in; this call sends nothing itself.
  hasConsent_ = consent;
}

void HuaweiAdsService::StartCachingInterstitial() {
  Log("StartCachingInterstitial");
  Call("loadInterstitial");
}

bool HuaweiAdsService::IsInterstitialReady(const std::string&) {
  Log("IsInterstitialReady");
  return Ask("isInterstitialLoaded");
}

void HuaweiAdsService::ShowAdWithLocation(const std::string&) {
  Log("ShowAdWithLocation");
  // An interstitial that is not loaded is not shown later on behalf of this call: the call starts
  // a load, unless one is already running, and returns.
  if (Ask("isInterstitialLoaded")) {
    Call("showInterstitial");
  } else if (!Ask("isInterstitialLoading")) {
    Call("loadInterstitial");
  }
}

bool HuaweiAdsService::IsVideoAvailable(const std::string&) {
  Log("IsVideoAvailable");
  return Ask("isRewardedVideoLoaded");
}

bool HuaweiAdsService::IsVideoShowed() {
  Log("IsVideoShowed");
  return Ask("isRewardedVideoShown");
}

void HuaweiAdsService::ShowVideo(const std::string&) {
  Log("ShowVideo");
  if (Ask("isRewardedVideoLoaded")) {
    Call("showRewardedVideo");
    return;
  }
  // Reported at the end of the frame, so the caller never hears of the failure inside its call;
  // without a receiver (the plug-in is missing) the framework's host runs the wait.
  if (HuaweiAdsComponent* receiver = receiver_.Get()) {
    receiver->StartRoutine(FailVideoAtEndOfFrame(alive_));
  } else if (framework::IComponentHostService* host = framework::Core::IsSetUp() ? framework::Core::ComponentHost() : nullptr) {
    host->StartRoutine(FailVideoAtEndOfFrame(alive_));
  } else {
    videoFail_.Raise(videoId_);  // nothing runs frames: no later moment to report it at
  }
}

engine::Routine HuaweiAdsService::FailVideoAtEndOfFrame(std::weak_ptr<int> alive) {
  // The framework's host may resume this after the provider is gone, so the token is checked
  // before a member is touched. It is a parameter held by value and therefore lives in the
  // routine, not in the provider.
  co_await engine::EndOfFrame{};
  if (!alive.expired()) videoFail_.Raise(videoId_);
}

void HuaweiAdsService::ShowBanner() {
  Log("ShowBanner");
  if (Ask("isBannerLoaded")) {
    Call("showBanner");
  } else {
    // The show follows later: OnBannerLoadSucceeded calls ShowBanner again, which then takes the
    // other branch if the plug-in reports the banner loaded.
    Call("loadBanner");
  }
}

void HuaweiAdsService::HideBanner() {
  Log("HideBanner");
  Call("hideBanner");
}

void HuaweiAdsService::LoadNextInterstitial() {
  Log("LoadNextInterstitial");
  // Goes through the public operation, so the delayed load writes its own log line; the delayed
  // video load calls the plug-in directly and does not.
  LoadNext("isInterstitialLoaded", interstitialLoadDelay_, [this] { StartCachingInterstitial(); });
}

void HuaweiAdsService::LoadNextVideo() {
  Log("LoadNextVideo");
  LoadNext("isRewardedVideoLoaded", videoLoadDelay_, [this] { Call("loadRewardedVideo"); });
}

// Nothing when one is loaded; else `load` after `delay` of real time, in a routine on the
// receiving proxy.
void HuaweiAdsService::LoadNext(std::string_view loadedQuery, float delay, std::function<void()> load) {
  // Asked once, before the wait; the answer is not checked again when the delay is over.
  if (Ask(loadedQuery)) return;
  if (HuaweiAdsComponent* receiver = receiver_.Get()) receiver->StartRoutine(Reload(delay, std::move(load)));
}

engine::Routine HuaweiAdsService::Reload(float delay, std::function<void()> load) {
  // The routine outlives the LoadNext call that started it, so `load` is taken by value; a
  // reference would dangle by the time the wait ends.
  co_await engine::WaitForSecondsRealtime{delay};
  load();
}

void HuaweiAdsService::OnCallback(std::string_view callback) {
  // Names are compared exactly, and a name that matches no branch has no effect here.
  if (callback == "OnInterstitialLoadSucceeded") {
    interstitialCached_.Raise();
  } else if (callback == "OnInterstitialLoadFailed") {
    interstitialCacheFailed_.Raise();
    // Repeats for as long as loads fail: each failure schedules another attempt after the same
    // delay, 0.5 seconds by default.
    LoadNextInterstitial();
  } else if (callback == "OnInterstitialOpened") {
    interstitialDisplay_.Raise(interstitialId_);
  } else if (callback == "OnInterstitialClicked") {
    interstitialClicked_.Raise();
  } else if (callback == "OnInterstitialClosed") {
    endOfAd_.Raise();
    LoadNextInterstitial();
  } else if (callback == "OnInterstitialFailed") {
    adFail_.Raise();
  } else if (callback == "OnVideoLoadSucceeded") {
    videoCached_.Raise();
  } else if (callback == "OnVideoLoadFailed") {
    videoCacheFailed_.Raise();
    LoadNextVideo();
  } else if (callback == "OnVideoOpened") {
    videoDisplay_.Raise(videoId_);
  } else if (callback == "OnVideoClicked") {
    videoClick_.Raise();
  } else if (callback == "OnVideoClosed") {
    // Closing raises no event. The outcome of a video is reported by the cancelled, rewarded and
    // failed callbacks, while this one prepares the next video.
    LoadNextVideo();
  } else if (callback == "OnVideoCancelled") {
    videoCanceled_.Raise();
  } else if (callback == "OnVideoRewarded") {
    videoSuccess_.Raise();
  } else if (callback == "OnVideoFailed") {
    videoFail_.Raise(videoId_);
  } else if (callback == "OnBannerLoadSucceeded") {
    ShowBanner();
  } else if (callback == "OnBannerOpened") {
    bannerShow_.Raise();
  } else if (callback == "OnBannerClicked") {
    bannerClick_.Raise(bannerId_);
  } else if (callback == "OnBannerClosed") {
    bannerHide_.Raise();
  } else if (callback == "OnBannerFailed") {
    bannerNotShown_.Raise();
  }
  // OnVideoFinished and OnBannerLoadFailed: nothing beyond the log.
}

}  // namespace sdk
