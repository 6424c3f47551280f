/*
 * Advances game, unscaled and fixed time from the frame lengths passed in. BeginFrame moves game
 * time first; BeginFixedStep then follows it one step per call until it returns false, and
 * EndFixedStep makes Time and DeltaTime read as the frame's again.
 */
#include "engine/core/clock.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

void Clock::BeginFrame(float frameSeconds) {
  // The negated comparison also catches NaN, which would otherwise stay in the running sums for
  // good.
  if (!(frameSeconds >= 0.0f) || !std::isfinite(frameSeconds)) frameSeconds = 0.0f;
  ++frameCount_;
  unscaledDeltaTime_ = frameSeconds;
  realtime_ += frameSeconds;
  unscaledTime_ += frameSeconds;
  const float frameLength = std::min(frameSeconds, kMaximumFrameLength);
  // The first frame seeds the average, which would otherwise climb from 0. After 0.02, a frame of
  // 0.03 gives 0.022.
  smoothFrameLength_ = frameCount_ == 1 ? frameLength
                                        : smoothFrameLength_ + kSmoothingFactor * (frameLength - smoothFrameLength_);
  deltaTime_ = frameLength * timeScale_;
  smoothDeltaTime_ = smoothFrameLength_ * timeScale_;
  time_ += deltaTime_;
}

bool Clock::BeginFixedStep() {
  // A tiny tolerance keeps a step that the float sums miss by rounding from slipping a frame.
  if (fixedDeltaTime_ <= 0.0f || fixedTime_ + fixedDeltaTime_ > time_ + 1e-9) return false;
  // With steps of 0.02 and game time at 0.05, steps end at 0.02 and 0.04, and the remaining 0.01
  // waits for a later frame.
  fixedTime_ += fixedDeltaTime_;
  ++fixedStepCount_;
  inFixedStep_ = true;
  return true;
}

void Clock::EndFixedStep() { inFixedStep_ = false; }

void Clock::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    Debug::LogWarning("Time: ignoring a physics step length that is not a positive number");
    return;
  }
  fixedDeltaTime_ = seconds;
}

void Clock::SetTimeScale(float scale) {
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    Debug::LogWarning("Time: ignoring a time scale that is negative or not a number");
    return;
  }
  timeScale_ = scale;
}

}  // namespace engine
