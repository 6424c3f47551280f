#pragma once

#include <optional>
#include <string>

#include "engine/core/component.hpp"

namespace sdk {

enum class AdType { interstitial = 0, rewarded = 1, banner = 2 };
[[nodiscard]] const char* AdTypeName(AdType type);

// Turns ad displays, fills and failures into analytics events ("ad", "ad_video", "ads_N",
// "ad_fill", "ad_fail" when the device is online) and reports once whether the device is not a
// tablet ("no_tablet"). Lives on "AnalyticsTracker" under the SDK root.
class AnalyticsTracker final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AnalyticsTracker";
  static constexpr const char* kDisplayedAdsKey = "sc_displayed_ads_count";
  // The public page the failure report asks to learn that the device is online.
  static constexpr const char* kProbeUrl = "https://www.example.com/";

  void TrackDisplay(AdType adType, const std::string& placement);
  void TrackFill(AdType adType);
  // Starts the failure report: at the end of the frame the device's connectivity is probed;
  // online, "ad_fail" is sent, offline only "No internet connection" is logged.
  void TrackAdFail(AdType adType, const std::string& placement);
  void TrackNoTablet();
  // The screen diagonal is at least 7 inches (false when the display metrics cannot be read).
  [[nodiscard]] bool IsTablet();

 private:
  engine::Routine FailureReport(AdType adType, std::string placement);
  std::optional<bool> tablet_;
};

}  // namespace sdk
