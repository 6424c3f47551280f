#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace sdk {

enum class AdType { interstitial = 0, rewarded = 1, banner = 2 };
[[nodiscard]] const char* AdTypeName(AdType type);

// Turns ad displays, fills and failures into analytics events ("ad", "ad_video", "ads_N",
// "ad_fill", "ad_fail" when the device is online) and reports once whether the device is not a
// tablet ("no_tablet"). Lives on "AnalyticsTracker" under the SDK root.
//
// Whether the device is online is learnt by a GET of a public page (the framework
// configuration's "SCSDK/connectivityProbeUrl"); it is asked only while the analytics consent
// is granted, since its one use is an analytics event.
class AnalyticsTracker final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AnalyticsTracker";
  static constexpr const char* kDisplayedAdsKey = "sc_displayed_ads_count";
  static constexpr const char* kProbeUrlSetting = "SCSDK/connectivityProbeUrl";
  // The page asked when the configuration names none.
  static constexpr const char* kDefaultProbeUrl = "https://www.example.com/";

  void TrackDisplay(AdType adType, const std::string& placement);
  void TrackFill(AdType adType);
  // Starts the failure report: at the end of the frame the device's connectivity is probed;
  // online, "ad_fail" is sent, offline (an HTTP error status or no answer) only "No internet
  // connection" is logged. Nothing without granted analytics consent.
  void TrackAdFail(AdType adType, const std::string& placement);
  void TrackNoTablet();
  // The screen diagonal is at least 7 inches, by the current activity's display metrics
  // (false when they cannot be read).
  [[nodiscard]] bool IsTablet() const;
  // The configured probe address.
  [[nodiscard]] static std::string ProbeUrl();

 private:
  engine::Routine FailureReport(AdType adType, std::string placement);
};

}  // namespace sdk
