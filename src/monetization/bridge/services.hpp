#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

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
// interstitial by placement. It drives the screen controller's video-wait overlay and its
// pop-up. Its state is static; the component (placed with the screen controller, kept across
// scene loads) hosts the SDK subscriptions.
//
// So far without the interstitial pacing and the remote values (every interstitial is passed
// on) and without the readiness poll: a video that is not ready when asked for fails once the
// overlay has faded in.
class Services : public engine::Component {
 public:
  using VideoHandler = std::function<void(VideoResult)>;

  static Services* Instance();

  // Starts a rewarded-video request; ignored while one is pending.
  static void ShowVideo(Video::Placement placement, VideoHandler callback);
  // Passes the interstitial on to the SDK when it has one ready.
  static void ShowInterstitial(Interstitial::Placement placement);

  // Real seconds the screen flow waits before asking for an interstitial.
  [[nodiscard]] static float InterstitialDelay() { return interstitialDelay_; }
  // A rewarded request is in process (until the failure pop-up is closed after a failure).
  [[nodiscard]] static bool VideoProcess() { return videoProcess_; }
  // The placement of the latest rewarded request.
  [[nodiscard]] static Video::Placement PendingPlacement() { return videoPlacementId_; }

  engine::Ref<UserInterface> userInterface;

  void Awake() override;
  void OnDestroy() override;

  // Back to the start state (tests run many engines in one process).
  static void ResetForTests();

 private:
  void ShowVideo();
  void VideoSucceeded();
  void VideoFailed();
  void VideoCancelled();
  void Fail(const char* message);
  static void VideoCallback(VideoResult result);
  static void DisableVideoProcess() { videoProcess_ = false; }

  static engine::Ref<Services> instance_;
  static VideoHandler videoCallback_;
  static Video::Placement videoPlacementId_;
  static float interstitialDelay_;
  static float videoTick_;
  static bool videoProcess_;
};

}  // namespace game
