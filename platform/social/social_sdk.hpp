#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace platform {

// Stand-in of the social network's SDK: started once with an application id, a locale and
// whether it logs app events by itself, it reports its start `initSeconds` of real time later
// through the completion callback (from the native bridge's queue). It records its
// data-processing options, its advertiser-tracking switch and its automatic-logging switch.
// One per engine.
class SocialSdk final : public engine::EngineModule {
 public:
  explicit SocialSdk(engine::Engine&) {}
  static SocialSdk& Of(engine::Engine& engine) { return engine.GetModule<SocialSdk>(); }

  float initSeconds = 0.2f;

  void Init(const std::string& appId, const std::string& locale, bool autoLogAppEvents, std::function<void()> onComplete);
  [[nodiscard]] bool IsInitialized() const { return initialized_; }
  void SetDataProcessingOptions(const std::vector<std::string>& options);
  void SetAdvertiserTrackingEnabled(bool enabled);
  void SetAutoLogAppEventsEnabled(bool enabled);

  [[nodiscard]] const std::vector<std::string>& Calls() const { return calls_; }
  [[nodiscard]] bool AutoLogAppEvents() const { return autoLog_; }
  [[nodiscard]] bool AdvertiserTracking() const { return advertiserTracking_; }
  [[nodiscard]] bool DataProcessingOptionsSet() const { return dataProcessingSet_; }

 private:
  std::vector<std::string> calls_;
  bool initialized_ = false;
  bool autoLog_ = true;
  bool advertiserTracking_ = false;
  bool dataProcessingSet_ = false;
};

}  // namespace platform
