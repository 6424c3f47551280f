/*
 * Logs each SDK call as a line of text and keeps the latest switches as flags. Setters take effect
 * at once, while start-up completes later through the bridge's queue.
 */
#include "platform/social/social_sdk.hpp"

#include "platform/native/native_bridge.hpp"

namespace platform {

void SocialSdk::Init(const std::string& appId, const std::string& locale, bool autoLogAppEvents, std::function<void()> onComplete) {
  calls_.push_back("Init " + appId + " " + locale + (autoLogAppEvents ? " autoLog" : " noAutoLog"));
  autoLog_ = autoLogAppEvents;
  // Even with a zero delay this waits for a later frame. The flag is set before the callback, so
  // the callback already sees the SDK as initialized; an empty callback is skipped.
  NativeBridge::Post([this, onComplete = std::move(onComplete)] {
    initialized_ = true;
    if (onComplete) onComplete();
  }, initSeconds);
}

void SocialSdk::SetDataProcessingOptions(const std::vector<std::string>& options) {
  std::string line = "SetDataProcessingOptions";
  for (const std::string& option : options) line += " " + option;
  calls_.push_back(std::move(line));
  dataProcessingSet_ = true;
}

void SocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
  calls_.push_back(std::string("SetAdvertiserTrackingEnabled ") + (enabled ? "true" : "false"));
  advertiserTracking_ = enabled;
}

void SocialSdk::SetAutoLogAppEventsEnabled(bool enabled) {
  calls_.push_back(std::string("SetAutoLogAppEventsEnabled ") + (enabled ? "true" : "false"));
  autoLog_ = enabled;
}

}  // namespace platform
