#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace game {

class AlphaAnim;
class UserInterface;

// Ad placements: the value indexes the name the SDK receives.
namespace Video {
enum class Placement { Continue, GameOver, Quest, TryCharacter, TryVehicle, UpgradeVehicle };
inline constexpr std::array<const char*, 6> placements = {"CONTINUE",   "GAMEOVER",    "QUEST",
                                                          "TRY_CHARACTER", "TRY_VEHICLE", "UPGRADE_VEHICLE"};
inline const char* Name(Placement placement) { return placements[static_cast<std::size_t>(placement)]; }
}  // namespace Video

namespace Interstitial {
enum class Placement { Between, GameOver, Restart };
inline constexpr std::array<const char*, 3> placements = {"BETWEEN", "GAMEOVER", "RESTART"};
inline const char* Name(Placement placement) { return placements[static_cast<std::size_t>(placement)]; }
}  // namespace Interstitial

enum class VideoResult { Success, Fail };

// The game's one door to advertising. Screens ask it for a rewarded video by placement and get
// the outcome through a callback (a cancelled video is a `Fail`); they ask it for an
// interstitial by placement and it decides by remotely tuned pacing whether one may show now.
// It starts the SDK, keeps the remote values of the pacing (applied on every fetch), sends the
// level start and end events (levels 1 to 40), and offers the review mode and the rating link.
//
// Its state is static; the component (with the screen controller, kept across scene loads)
// drives the controller's video-wait overlay and pop-up and hosts the readiness poll. Times are
// real seconds since the application started.
//
// A rewarded request: the overlay fades in; a ready video then starts (at once when the overlay
// is already up); otherwise readiness is polled every 0.5 s for 6 s after the fade-in. Once the
// video is asked for, a watchdog ends the request with `Fail` (the no-video pop-up, volume 1)
// when nothing shows within 10 s or no outcome comes 120 s after it showed; it already watches
// the request before then, so one whose overlay never calls back fails 10 s after it was made. Without the
// component or its overlay a request fails at once (logged), leaving nothing pending.
class Services : public engine::Component {
 public:
  using VideoHandler = std::function<void(VideoResult)>;

  static constexpr const char* CheckVideoName = "CheckVideo";
  static constexpr const char* kWatchdogName = "VideoWatchdog";
  static constexpr float kShowTimeoutSeconds = 10.0f;
  static constexpr float kOutcomeTimeoutSeconds = 120.0f;
  static constexpr int TrackedLevelsCount = 40;
  // The store's application-details page; "%@" stands for the application id.
  static const std::string kDefaultRatingUrl;

  static Services* Instance();

  // Starts a rewarded-video request; ignored while one is pending.
  static void ShowVideo(Video::Placement placement, VideoHandler callback);
  // Hands an interstitial to the SDK when the pacing rules allow it.
  static void ShowInterstitial(Interstitial::Placement placement);
  // Opens the rating page (only https, http and market addresses are opened).
  static void ShowRateUs();
  // Whether the installed version is newer than the store's ("STORE_VERSION").
  [[nodiscard]] static bool ReviewMode();
  // Whether `installed` is newer than `store`, compared part by part at "."; a part that does not
  // parse counts as 0, and a store version with fewer parts is older.
  [[nodiscard]] static bool IsNewerThanStore(const std::string& installed, const std::string& store);

  [[nodiscard]] static float InterstitialDelay() { return interstitialDelay_; }
  [[nodiscard]] static bool VideoEnabled() { return videoEnabled_; }
  // A rewarded request is in process (until the failure pop-up is closed after a failure).
  [[nodiscard]] static bool VideoProcess() { return videoProcess_; }
  [[nodiscard]] static bool RatingEnabled() { return ratingEnabled_; }
  // The placement of the latest rewarded request.
  [[nodiscard]] static Video::Placement PendingPlacement() { return videoPlacementId_; }
  // Raised after the remote values have been applied.
  static engine::Event<> OnConfigLoad;
  // Raised when an interstitial is handed to the SDK, with its placement name.
  static engine::Event<const char*> OnInterstitialRequested;

  engine::Ref<UserInterface> userInterface;

  void Awake() override;
  void OnDestroy() override;

  // Back to the start state (tests run many engines in one process).
  static void ResetForTests();

 private:
  AlphaAnim* Overlay() const;
  void ShowVideo();
  void VideoSucceeded();
  void VideoFailed();
  void VideoCancelled();
  void VideoDisplayed() { videoDisplayedAt_ = Now(); }
  void Fail(const char* message);
  void RemoteConfigReady();
  void LevelStarted();
  void LevelCompleted();
  engine::Routine CheckVideo();
  void StartWatchdog();
  engine::Routine Watchdog();
  static float Now();
  static void VideoCallback(VideoResult result);
  static void DisableVideoProcess() { videoProcess_ = false; }
  static void SendLevelEvent(const char* suffix);

  static engine::Ref<Services> instance_;
  static std::string storeVersion_;
  static std::string ratingUrl_;
  static float videoToInterstitialInterval_;
  static float interstitialInterval_;
  static float videoTick_;
  static float interstitialTick_;
  static Video::Placement videoPlacementId_;
  static VideoHandler videoCallback_;
  static std::optional<bool> reviewMode_;
  static bool interstitialBetween_;
  static bool interstitialEnabled_;
  static float interstitialDelay_;
  static bool videoEnabled_;
  static bool videoProcess_;
  static bool ratingEnabled_;
  static float videoDisplayedAt_;  // real time the requested video showed; < 0 while not shown
};

}  // namespace game
