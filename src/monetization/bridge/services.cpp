/*
 * Takes requests for rewarded videos, interstitials and the rating page and passes them to the SDK
 * layer when the current rules allow it. Settings and request state are static, so they outlast a
 * single component; a component is needed for the routines, the overlay and the event
 * subscriptions. A video request stores its callback, raises the waiting overlay, shows the video
 * at once or after polling for one, and ends in VideoCallback with success or failure. A watchdog
 * runs beside it so that a silent SDK still produces an answer. Remote configuration overwrites
 * the defaults once it has been fetched.
 */
#include "src/monetization/bridge/services.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "platform/url/url_opener.hpp"
#include "src/crosspromo/targets/default_targets.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/util/logger.hpp"
#include "src/foundation/values/values.hpp"
#include "src/framework/io/uri.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/screens/pop_up.hpp"
#include "src/screens/user_interface.hpp"

namespace game {

// The marker %@ is replaced with the application id in ShowRateUs. This definition must stay above
// ratingUrl_, which copies it: statics of one source file are initialised in the order they are
// written.
const std::string Services::kDefaultRatingUrl =
    std::string("https://") + crosspromo::RedirectAndOpenStoreClickTarget::kPlayStoreHost + "/store/apps/details?id=%@";

engine::Ref<Services> Services::instance_;
std::string Services::storeVersion_;
std::string Services::ratingUrl_ = Services::kDefaultRatingUrl;
float Services::videoToInterstitialInterval_ = 10.0f;
float Services::interstitialInterval_ = 60.0f;
// Both ticks are times on the clock of Now(). Starting at 0 makes start-up count as the last video
// and the last interstitial, so with the default 60 the first interstitial cannot pass before
// second 60.
float Services::videoTick_ = 0.0f;
float Services::interstitialTick_ = 0.0f;
Video::Placement Services::videoPlacementId_ = Video::Placement::Continue;
Services::VideoHandler Services::videoCallback_;
// Empty means not worked out yet; ReviewMode fills it on the first question.
std::optional<bool> Services::reviewMode_;
bool Services::interstitialBetween_ = false;
bool Services::interstitialEnabled_ = true;
float Services::interstitialDelay_ = 1.0f;
bool Services::videoEnabled_ = true;
bool Services::videoProcess_ = false;
bool Services::ratingEnabled_ = true;
// A negative value means that no display has been noted for the current request; Watchdog chooses
// its time limit by that sign.
float Services::videoDisplayedAt_ = -1.0f;
engine::Event<> Services::OnConfigLoad{"Services.OnConfigLoad"};
engine::Event<const char*> Services::OnInterstitialRequested{"Services.OnInterstitialRequested"};

namespace {

constexpr const char* kSorry = "SORRY";
constexpr const char* kNoVideo = "No video at the moment. Please try again.";
constexpr const char* kWatchWhole = "You have to watch the whole video.";
constexpr const char* kOk = "OK";
constexpr float kPollSeconds = 0.5f;
constexpr float kPollWindowSeconds = 6.0f;

// Letter case is ignored. Other text, such as "1" or "yes", gives no value, so TakeBool leaves its
// field as it was.
std::optional<bool> ParseBool(const std::string& text) {
  const std::string lower = sdk::ToLower(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

// Text that does not parse as a number leaves the field untouched, so a default or an earlier
// value stays in force.
void TakeFloat(const char* key, float& field) {
  if (const std::optional<double> value = sdk::ParseDecimal(sdk::FirebaseRemoteConfig::GetValueForKey(key)))
    field = static_cast<float>(*value);
}

void TakeBool(const char* key, bool& field) {
  if (const std::optional<bool> value = ParseBool(sdk::FirebaseRemoteConfig::GetValueForKey(key))) field = *value;
}

// The dot-separated parts of a version; a part that does not parse counts as 0.
std::vector<int> VersionParts(const std::string& version) {
  std::vector<int> parts;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t dot = version.find('.', begin);
    const std::string part = version.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
    // Every pass adds a part, so the list is never empty: "1.4.2" gives 1, 4, 2, and text without
    // a dot gives one part.
    parts.push_back(sdk::ParseInteger(part).value_or(0));
    if (dot == std::string::npos) break;
    begin = dot + 1;
  }
  return parts;
}

}  // namespace

Services* Services::Instance() { return CachedInstance(instance_); }

float Services::Now() { return engine::Time::RealtimeSinceStartup(); }

// Null when there is no screen controller or it holds no overlay; callers have to test for it.
AlphaAnim* Services::Overlay() const {
  UserInterface* screens = userInterface.Get();
  return screens ? screens->loading.Get() : nullptr;
}

void Services::Awake() {
  instance_ = this;
  sdk::SCSDK::VideoFailEvent.Add(this, &Services::VideoFailed);
  sdk::SCSDK::VideoCancelEvent.Add(this, &Services::VideoCancelled);
  sdk::SCSDK::VideoSuccessEvent.Add(this, &Services::VideoSucceeded);
  sdk::FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add(this, &Services::RemoteConfigReady);
  PlayerVehicleController::OnLevelStarted.Add(this, &Services::LevelStarted);
  PlayerVehicleController::OnLevelCompleted.Add(this, &Services::LevelCompleted);
  sdk::SCSDK::VideoDisplayEvent.Add(this, &Services::VideoDisplayed);
  // Started last, so an event raised during the start already finds its handlers.
  sdk::SCSDK::StartSCSDK();
}

// The events are static and outlive the component, so each Add in Awake needs its matching Remove
// here, or a later event would call a destroyed object.
void Services::OnDestroy() {
  sdk::SCSDK::VideoFailEvent.Remove(this, &Services::VideoFailed);
  sdk::SCSDK::VideoCancelEvent.Remove(this, &Services::VideoCancelled);
  sdk::SCSDK::VideoSuccessEvent.Remove(this, &Services::VideoSucceeded);
  sdk::FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Remove(this, &Services::RemoteConfigReady);
  PlayerVehicleController::OnLevelStarted.Remove(this, &Services::LevelStarted);
  PlayerVehicleController::OnLevelCompleted.Remove(this, &Services::LevelCompleted);
  sdk::SCSDK::VideoDisplayEvent.Remove(this, &Services::VideoDisplayed);
  // Another component may have taken over in its own Awake; the reference is dropped only while it
  // still points here.
  if (instance_.Get() == this) instance_.Reset();
}

void Services::RemoteConfigReady() {
  storeVersion_ = sdk::FirebaseRemoteConfig::GetValueForKey("STORE_VERSION");
  // The cached answer was based on the previous store version, so it is worked out again when next
  // asked.
  reviewMode_.reset();
  if (std::string url = sdk::FirebaseRemoteConfig::GetValueForKey("RATING_URL"); !url.empty()) ratingUrl_ = std::move(url);
  TakeFloat("AD_VID_TO_INT_INTERVAL", videoToInterstitialInterval_);
  TakeFloat("AD_INTERSTITIAL_INTERVAL", interstitialInterval_);
  TakeBool("AD_INTERSTITIAL_BETWEEN", interstitialBetween_);
  TakeBool("AD_INTERSTITIAL_ENABLED", interstitialEnabled_);
  TakeFloat("AD_INTERSTITIAL_DELAY", interstitialDelay_);
  TakeBool("AD_VIDEO_ENABLED", videoEnabled_);
  TakeBool("RATING_ENABLED", ratingEnabled_);
  // Raised after all the fields are set, so listeners read the new values.
  OnConfigLoad.Raise();
}

// Refused requests end silently and leave interstitialTick_ alone, so they do not restart the
// waiting time. With the default intervals, a last video at 100 and a last interstitial at 50, a
// request at 105 fails the first test (5 < 10), while one at 110 passes both, since 10 and 60 are
// no longer below their limits.
void Services::ShowInterstitial(Interstitial::Placement placement) {
  if (!interstitialEnabled_ || (placement == Interstitial::Placement::Between && !interstitialBetween_)) return;
  const float now = Now();
  if (now - videoTick_ < videoToInterstitialInterval_) return;
  if (now - interstitialTick_ < interstitialInterval_) return;
  const char* name = Interstitial::Name(placement);
  if (!sdk::SCSDK::IsInterstitialReady(name) || !sdk::SCSDK::TakesInterstitials()) return;
  interstitialTick_ = now;
  OnInterstitialRequested.Raise(name);
  sdk::SCSDK::ShowInterstitial(name);
}

void Services::ShowVideo(Video::Placement placement, VideoHandler callback) {
  if (videoCallback_) return;  // one request at a time; the new callback is never called
  Services* self = Instance();
  AlphaAnim* overlay = self ? self->Overlay() : nullptr;
  if (overlay == nullptr) {
    engine::Debug::LogError(std::string("Services::ShowVideo ") + Video::Name(placement) +
                            (self ? ": the screen controller has no video-wait overlay" : ": no Services component in the scene") +
                            "; the request fails");
    // The failure is reported before this function returns and nothing has been stored, so a later
    // request is not blocked.
    if (callback) callback(VideoResult::Fail);
    return;
  }
  // Stored before any routine or fade starts: a non-empty callback is what marks a request as
  // pending, and the watchdog stops as soon as it finds none.
  videoCallback_ = std::move(callback);
  videoPlacementId_ = placement;
  videoProcess_ = true;
  Logger::Write(Video::Name(placement));
  // Watched from the request on: a fade-in whose callback never comes must not leave the
  // request pending for ever.
  self->StartWatchdog();
  if (sdk::SCSDK::IsRewardedReady(Video::Name(placement))) {
    if (overlay->Active() && !overlay->AnimInProgress()) {
      self->ShowVideo();  // already up: no fade-in will complete
      return;
    }
    // The fade ends later, when this component may be gone, so the callback looks the instance up
    // again instead of capturing self.
    overlay->SetActive(true, false, [] {
      if (Services* services = Instance()) services->ShowVideo();
    });
    return;
  }
  self->StopRoutine(CheckVideoName);
  self->StartRoutine(CheckVideoName, self->CheckVideo());
}

// Polls for a video that was not ready when requested. The window opens once the fade-in is over:
// if that is at 20.0, readiness is tested in the first frame after 20.5, then after 21.0 and so
// on, and the request fails in the first frame at or after 26.0. The readiness test comes before
// the end test, so a frame that is due for both can still show the video.
engine::Routine Services::CheckVideo() {
  if (AlphaAnim* overlay = Overlay()) overlay->SetActive(true);
  co_await engine::NextFrame{};
  while (AlphaAnim* overlay = Overlay()) {
    if (!overlay->AnimInProgress()) break;
    co_await engine::NextFrame{};
  }
  float tick = Now() + kPollSeconds;
  const float end = Now() + kPollWindowSeconds;
  co_await engine::NextFrame{};
  for (;;) {
    if (Now() > tick) {
      if (sdk::SCSDK::IsRewardedReady(Video::Name(videoPlacementId_))) {
        ShowVideo();
        co_return;
      }
      tick += kPollSeconds;
    }
    if (Now() >= end) {
      VideoFailed();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// Second half of a request, reached when a video is ready and the overlay is up. The sound muted
// here comes back in VideoCallback.
void Services::ShowVideo() {
  engine::AudioListener::SetVolume(0.0f);
  StartWatchdog();  // the show's own time-out counts from here
  sdk::SCSDK::ShowRewarded(Video::Name(videoPlacementId_));
}

// Clears the display time so that an earlier video's is not taken for this one, and replaces the
// running watchdog. It has to run before ShowRewarded, or it could wipe a display time noted
// during that call.
void Services::StartWatchdog() {
  videoDisplayedAt_ = -1.0f;
  StopRoutine(kWatchdogName);
  StartRoutine(kWatchdogName, Watchdog());
}

// Two limits apply in turn. Until a display time is noted, the wait counts from the start of this
// routine; afterwards only the wait for an outcome counts, from the display time. A video asked
// for at 10 and displayed at 14 is therefore measured from 14.
engine::Routine Services::Watchdog() {
  const float askedAt = Now();
  for (;;) {
    co_await engine::NextFrame{};
    if (!videoCallback_) co_return;
    const bool neverShown = videoDisplayedAt_ < 0.0f && Now() - askedAt >= kShowTimeoutSeconds;
    const bool noOutcome = videoDisplayedAt_ >= 0.0f && Now() - videoDisplayedAt_ >= kOutcomeTimeoutSeconds;
    if (neverShown || noOutcome) {
      engine::Debug::LogWarning(neverShown ? "Services: the rewarded video did not show; the request fails"
                                           : "Services: the rewarded video never ended; the request fails");
      VideoFailed();
      co_return;
    }
  }
}

void Services::VideoSucceeded() {
  // Stamped before the callback, so an interstitial requested from inside it is already held back
  // by the video interval. Failed and cancelled videos do not stamp it.
  videoTick_ = Now();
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
  // The requester hears of the failure at once, while the pop-up may still be open.
  VideoCallback(VideoResult::Fail);
}

// Ends the pending request once. A second outcome, such as an SDK failure arriving after the
// watchdog gave up, finds no callback and changes nothing here. Sound, routines and overlay are
// put back before the callback runs, so it starts from the normal screen.
void Services::VideoCallback(VideoResult result) {
  if (!videoCallback_) return;
  engine::AudioListener::SetVolume(1.0f);
  if (Services* self = Instance()) {
    self->StopRoutine(kWatchdogName);
    self->StopRoutine(CheckVideoName);
    if (AlphaAnim* overlay = self->Overlay()) overlay->SetActive(false);
  }
  // Cleared only after the call, so a request made from inside the callback is ignored.
  const VideoHandler callback = videoCallback_;
  callback(result);
  videoCallback_ = nullptr;
}

// Levels above TrackedLevelsCount send nothing. The number is padded to two digits: level 7 with
// "_start" becomes "level_07_start".
void Services::SendLevelEvent(const char* suffix) {
  const int level = Values::level.Value();
  if (level > TrackedLevelsCount) return;
  char name[32];
  std::snprintf(name, sizeof name, "level_%02d%s", level, suffix);
  sdk::SCSDK::SendEvent(name);
}

void Services::LevelStarted() { SendLevelEvent("_start"); }
void Services::LevelCompleted() { SendLevelEvent("_end"); }

// True when the installed version is newer than the store's. The answer is kept until
// RemoteConfigReady clears it.
bool Services::ReviewMode() {
  if (!reviewMode_) reviewMode_ = IsNewerThanStore(engine::Application::Version(), storeVersion_);
  return *reviewMode_;
}

bool Services::IsNewerThanStore(const std::string& installedVersion, const std::string& storeVersion) {
  const std::vector<int> store = VersionParts(storeVersion);
  const std::vector<int> installed = VersionParts(installedVersion);
  bool result = false;
  for (std::size_t i = 0; i < std::max(store.size(), installed.size()); ++i) {
    if (i >= store.size()) {
      result = true;
      break;
    }
    if (i >= installed.size()) break;
    if (installed[i] != store[i]) {
      result = installed[i] > store[i];
      break;
    }
  }
  return result;
}

void Services::ShowRateUs() {
  std::string url = ratingUrl_;
  const std::string appId = sdk::SCSDK::GetAppId();
  // The search resumes behind the inserted id, so an id that itself contained the marker could not
  // make the loop endless.
  for (std::size_t at = url.find("%@"); at != std::string::npos; at = url.find("%@", at + appId.size())) url.replace(at, 2, appId);
  const auto uri = framework::Uri::Parse(url);
  // The address may come from remote configuration, so the finished text is tested, after the id
  // is in place. One that does not parse is refused as well.
  if (!uri || (uri->scheme != "https" && uri->scheme != "http" && uri->scheme != "market")) {
    engine::Debug::LogWarning("Services::ShowRateUs refusing to open " + url + ": only https, http and market addresses are opened");
    return;
  }
  platform::OpenURL(url);
}

// Repeats the initial values from the top of the file, since statics survive from one test to the
// next; a new static or a changed default has to be entered here too.
void Services::ResetForTests() {
  instance_.Reset();
  storeVersion_.clear();
  ratingUrl_ = kDefaultRatingUrl;
  videoToInterstitialInterval_ = 10.0f;
  interstitialInterval_ = 60.0f;
  videoTick_ = 0.0f;
  interstitialTick_ = 0.0f;
  videoPlacementId_ = Video::Placement::Continue;
  videoCallback_ = nullptr;
  reviewMode_.reset();
  interstitialBetween_ = false;
  interstitialEnabled_ = true;
  interstitialDelay_ = 1.0f;
  videoEnabled_ = true;
  videoProcess_ = false;
  ratingEnabled_ = true;
  videoDisplayedAt_ = -1.0f;
  OnConfigLoad.Clear();
  OnInterstitialRequested.Clear();
}

}  // namespace game
