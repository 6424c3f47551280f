/*
 * Times one video at a time by the caller's clock: Show records the start, and TakeOutcome gives
 * the outcome once `seconds` have passed.
 */
#include "platform/ads/ad_network.hpp"

namespace platform {

bool RewardedVideo::Show(const std::string& placement, float now) {
  if (playing_ || !ready) return false;
  shown_.push_back(placement);
  startedAt_ = now;
  playing_ = true;
  return true;
}

std::optional<RewardedVideo::Outcome> RewardedVideo::TakeOutcome(float now) {
  if (!playing_ || now - startedAt_ < seconds) return std::nullopt;
  playing_ = false;
  return outcome;
}

}  // namespace platform
