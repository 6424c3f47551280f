#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace platform {

// Stand-in of the ad network's rewarded video. It is ready or not; a shown video ends after
// `seconds` of real time, either watched to the end (success) or closed early (cancelled), as
// set. The SDK asks it for the outcome once per frame. One per engine.
class RewardedVideo final : public engine::EngineModule {
 public:
  enum class Outcome { Success, Cancelled };

  explicit RewardedVideo(engine::Engine&) {}
  static RewardedVideo& Of(engine::Engine& engine) { return engine.GetModule<RewardedVideo>(); }

  bool ready = false;
  Outcome outcome = Outcome::Success;
  float seconds = 3.0f;  // real seconds a video plays

  [[nodiscard]] bool IsReady(const std::string&) const { return ready; }
  // Starts the video of `placement` at real time `now`; ignored while one plays or when not ready.
  bool Show(const std::string& placement, float now);
  // The outcome of the playing video once `seconds` have passed since it started (once).
  std::optional<Outcome> TakeOutcome(float now);

  [[nodiscard]] bool Playing() const { return playing_; }
  [[nodiscard]] const std::vector<std::string>& Shown() const { return shown_; }

 private:
  std::vector<std::string> shown_;
  float startedAt_ = 0.0f;
  bool playing_ = false;
};

// Stand-in of the ad network's interstitial: ready unless set otherwise; it records the
// placement of every interstitial shown. One per engine.
class InterstitialAds final : public engine::EngineModule {
 public:
  explicit InterstitialAds(engine::Engine&) {}
  static InterstitialAds& Of(engine::Engine& engine) { return engine.GetModule<InterstitialAds>(); }

  bool ready = true;

  [[nodiscard]] bool IsReady(const std::string&) const { return ready; }
  void Show(const std::string& placement) { shown_.push_back(placement); }
  [[nodiscard]] const std::vector<std::string>& Shown() const { return shown_; }

 private:
  std::vector<std::string> shown_;
};

}  // namespace platform
