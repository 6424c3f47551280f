/*
 * Scripts an ads plug-in whose callers first fetch one shared object with "getInstance" and then
 * send every further call through it to the class's own state. A load sets a loading flag and
 * queues both its outcome and a message. A show needs a loaded ad, uses it up and queues the
 * messages of its course. Callers learn results from those messages or by asking for the flags.
 */
#include "platform/huawei/huawei_ads.hpp"

namespace platform {

namespace {

// The plug-in object handed out by "getInstance": its calls go to the class's state.
class HuaweiAdsObject final : public NativeObject {
 public:
  // Held weakly because the plug-in owns this object through `object_`; a shared pointer back
  // would form a cycle and neither would be freed.
  explicit HuaweiAdsObject(std::weak_ptr<HuaweiAds> plugin) : plugin_(std::move(plugin)) {}
  [[nodiscard]] std::string ClassName() const override { return HuaweiAds::kClassName; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override {
    const std::shared_ptr<HuaweiAds> plugin = plugin_.lock();
    return plugin ? plugin->Call(method, args) : NativeValue{};
  }

 private:
  std::weak_ptr<HuaweiAds> plugin_;
};

}  // namespace

std::shared_ptr<HuaweiAds> HuaweiAds::Install() {
  auto plugin = std::make_shared<HuaweiAds>();
  NativeBridge::RegisterClass(kClassName, plugin);
  return plugin;
}

std::shared_ptr<HuaweiAds> HuaweiAds::Installed() {
  return std::dynamic_pointer_cast<HuaweiAds>(NativeBridge::FindClass(kClassName));
}

NativeValue HuaweiAds::CallStatic(std::string_view method, const NativeArgs&) {
  if (method != "getInstance") return {};
  // Made on the first request and reused, so all callers share one object. `weak_from_this` works
  // only while a shared pointer owns the plug-in, as `Install` arranges.
  if (!object_) object_ = std::make_shared<HuaweiAdsObject>(weak_from_this());
  return object_;
}

NativeValue HuaweiAds::GetStaticField(std::string_view field) const {
  if (field == kReceiverField) return std::string(kReceiverName);
  return {};
}

NativeValue HuaweiAds::Call(std::string_view method, const NativeArgs& args) {
  if (method == "initialize") {
    adUnits_ = {TextOf(ArgAt(args, 0)), TextOf(ArgAt(args, 1)), TextOf(ArgAt(args, 2))};
  } else if (method == "setTestMode") {
    testMode_ = FlagOf(ArgAt(args, 0));
  } else if (method == "setConsent") {
    consent_ = FlagOf(ArgAt(args, 0));
  } else if (method == "loadInterstitial") {
    Load(&HuaweiAds::interstitialLoading_, &HuaweiAds::interstitialLoaded_, fill, "OnInterstitialLoadSucceeded",
         "OnInterstitialLoadFailed");
  } else if (method == "isInterstitialLoaded") {
    return interstitialLoaded_;
  } else if (method == "isInterstitialLoading") {
    return interstitialLoading_;
  } else if (method == "showInterstitial") {
    ShowInterstitial();
  } else if (method == "loadRewardedVideo") {
    // Both flags must be true: with `fill` true and `videoFill` false, interstitials load while
    // videos fail.
    Load(&HuaweiAds::videoLoading_, &HuaweiAds::videoLoaded_, fill && videoFill, "OnVideoLoadSucceeded", "OnVideoLoadFailed");
  } else if (method == "isRewardedVideoLoaded") {
    return videoLoaded_;
  } else if (method == "isRewardedVideoShown") {
    return videoShown_;
  } else if (method == "showRewardedVideo") {
    ShowVideo();
  } else if (method == "loadBanner") {
    Load(&HuaweiAds::bannerLoading_, &HuaweiAds::bannerLoaded_, bannerFill, "OnBannerLoadSucceeded", "OnBannerLoadFailed");
  } else if (method == "isBannerLoaded") {
    return bannerLoaded_;
  } else if (method == "showBanner") {
    // Only a change from hidden to visible is answered, so a repeated show gives no second
    // callback. Hiding keeps `bannerLoaded_`, so the banner can be shown again without another
    // load.
    if (bannerLoaded_ && !bannerVisible_) {
      bannerVisible_ = true;
      Answer("OnBannerOpened", 0.0f);
    }
  } else if (method == "hideBanner") {
    if (bannerVisible_) {
      bannerVisible_ = false;
      Answer("OnBannerClosed", 0.0f);
    }
  }
  return {};
}

void HuaweiAds::Answer(std::string method, float delay) {
  NativeBridge::SendMessageToObject(kReceiverName, std::move(method), "stand-in", delay);
}

// A load answers after `loadSeconds`; the state changes as the answer is delivered. A load
// while one runs or one is loaded does nothing.
void HuaweiAds::Load(bool HuaweiAds::*loading, bool HuaweiAds::*loaded, bool fills, const char* succeeded, const char* failed) {
  // The member pointers let one routine serve all three ad kinds. A refused load sends no message
  // either, so a caller must not wait for one.
  if (this->*loading || this->*loaded) return;
  this->*loading = true;
  // Queued ahead of the answer with the same delay, so that a receiver asking for readiness inside
  // its callback finds the new state. The weak pointer lets the task outlive the plug-in
  // harmlessly.
  NativeBridge::Post([self = weak_from_this(), loading, loaded, fills] {
    const std::shared_ptr<HuaweiAds> plugin = self.lock();
    if (!plugin) return;
    (*plugin).*loading = false;
    (*plugin).*loaded = fills;
  }, loadSeconds);
  Answer(fills ? succeeded : failed, loadSeconds);
}

void HuaweiAds::ShowInterstitial() {
  if (!interstitialLoaded_) return;
  // Cleared before the display outcome is chosen, so a failed show also uses up the ad and a new
  // load is needed.
  interstitialLoaded_ = false;
  if (displayFails) {
    Answer("OnInterstitialFailed", 0.0f);
    return;
  }
  Answer("OnInterstitialOpened", 0.0f);
  Answer("OnInterstitialClosed", interstitialSeconds);
}

// A watched video is rewarded, finishes and closes; one closed halfway is cancelled and closes.
void HuaweiAds::ShowVideo() {
  if (!videoLoaded_) return;
  videoLoaded_ = false;
  if (displayFails) {
    Answer("OnVideoFailed", 0.0f);
    return;
  }
  videoShown_ = true;
  Answer("OnVideoOpened", 0.0f);
  // With `videoSeconds` 3, a full view closes at 3 seconds and an early one at 1.5.
  const float closeAt = closeEarly ? videoSeconds * 0.5f : videoSeconds;
  if (closeEarly) {
    Answer("OnVideoCancelled", closeAt);
  } else {
    Answer("OnVideoRewarded", closeAt);
    Answer("OnVideoFinished", closeAt);
  }
  // Queued after the reward and finish messages but before the close message, all at `closeAt`, so
  // the flag is down by the time the receiver hears of the close.
  NativeBridge::Post([self = weak_from_this()] {
    if (const std::shared_ptr<HuaweiAds> plugin = self.lock()) plugin->videoShown_ = false;
  }, closeAt);
  Answer("OnVideoClosed", closeAt);
}

}  // namespace platform
