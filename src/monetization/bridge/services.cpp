#include "src/monetization/bridge/services.hpp"

#include <utility>

#include "engine/core/facades.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/util/logger.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/screens/pop_up.hpp"
#include "src/screens/user_interface.hpp"

namespace game {

engine::Ref<Services> Services::instance_;
Services::VideoHandler Services::videoCallback_;
Video::Placement Services::videoPlacementId_ = Video::Placement::Continue;
float Services::interstitialDelay_ = 1.0f;
float Services::videoTick_ = 0.0f;
bool Services::videoProcess_ = false;

namespace {

constexpr const char* kSorry = "SORRY";
constexpr const char* kNoVideo = "No video at the moment. Please try again.";
constexpr const char* kWatchWhole = "You have to watch the whole video.";
constexpr const char* kOk = "OK";

AlphaAnim* Overlay() {
  Services* services = Services::Instance();
  UserInterface* screens = services ? services->userInterface.Get() : nullptr;
  return screens ? screens->loading.Get() : nullptr;
}

}  // namespace

Services* Services::Instance() { return CachedInstance(instance_); }

void Services::Awake() {
  sdk::SCSDK::VideoFailEvent.Add(this, &Services::VideoFailed);
  sdk::SCSDK::VideoCancelEvent.Add(this, &Services::VideoCancelled);
  sdk::SCSDK::VideoSuccessEvent.Add(this, &Services::VideoSucceeded);
  sdk::SCSDK::StartSCSDK();
}

void Services::OnDestroy() {
  sdk::SCSDK::VideoFailEvent.Remove(this, &Services::VideoFailed);
  sdk::SCSDK::VideoCancelEvent.Remove(this, &Services::VideoCancelled);
  sdk::SCSDK::VideoSuccessEvent.Remove(this, &Services::VideoSucceeded);
}

void Services::ShowVideo(Video::Placement placement, VideoHandler callback) {
  if (videoCallback_) return;  // one request at a time; the new callback is never called
  videoCallback_ = std::move(callback);
  videoPlacementId_ = placement;
  videoProcess_ = true;
  Logger::Write(Video::Name(placement));
  AlphaAnim* overlay = Overlay();
  if (sdk::SCSDK::IsRewardedReady(Video::Name(placement))) {
    if (overlay) {
      overlay->SetActive(true, false, [] {
        if (Services* services = Instance()) services->ShowVideo();
      });
    } else if (Services* services = Instance()) {
      services->ShowVideo();
    }
    return;
  }
  // Nothing to show: the request fails once the overlay is up.
  if (overlay) {
    overlay->SetActive(true, false, [] {
      if (Services* services = Instance()) services->VideoFailed();
    });
  } else if (Services* services = Instance()) {
    services->VideoFailed();
  } else {
    VideoCallback(VideoResult::Fail);
    videoProcess_ = false;
  }
}

void Services::ShowVideo() { sdk::SCSDK::ShowRewarded(Video::Name(videoPlacementId_)); }

void Services::ShowInterstitial(Interstitial::Placement placement) {
  const std::string name = Interstitial::Name(placement);
  if (sdk::SCSDK::IsInterstitialReady(name)) sdk::SCSDK::ShowInterstitial(name);
}

void Services::VideoSucceeded() {
  videoTick_ = engine::Time::RealtimeSinceStartup();
  VideoCallback(VideoResult::Success);
  videoProcess_ = false;
}

void Services::VideoFailed() { Fail(kNoVideo); }
void Services::VideoCancelled() { Fail(kWatchWhole); }

// The pop-up shows on every failure, also with no request pending; closing it ends the request.
void Services::Fail(const char* message) {
  UserInterface* screens = userInterface.Get();
  if (PopUp* popUp = screens ? screens->popUp.Get() : nullptr) {
    popUp->Show(kSorry, message, kOk, &Services::DisableVideoProcess);
  } else {
    DisableVideoProcess();  // no dialog to close: nothing would ever end the request
  }
  VideoCallback(VideoResult::Fail);
}

void Services::VideoCallback(VideoResult result) {
  if (!videoCallback_) return;
  if (AlphaAnim* overlay = Overlay()) overlay->SetActive(false);
  // Cleared only after the call, so a request made from inside the callback is ignored.
  const VideoHandler callback = videoCallback_;
  callback(result);
  videoCallback_ = nullptr;
}

void Services::ResetForTests() {
  instance_.Reset();
  videoCallback_ = nullptr;
  videoPlacementId_ = Video::Placement::Continue;
  interstitialDelay_ = 1.0f;
  videoTick_ = 0.0f;
  videoProcess_ = false;
}

}  // namespace game
