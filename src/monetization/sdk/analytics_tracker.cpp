#include "src/monetization/sdk/analytics_tracker.hpp"

#include <array>
#include <cmath>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "platform/device/connectivity.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/monetization/sdk/firebase_binding.hpp"

namespace sdk {

namespace {
constexpr std::array<int, 7> kTrackedNumbers = {5, 10, 25, 50, 75, 100, 200};
constexpr const char* kDisplayMetricsClass = "android.util.DisplayMetrics";
}  // namespace

const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::interstitial: return "interstitial";
    case AdType::rewarded: return "rewarded";
    case AdType::banner: return "banner";
  }
  return "";
}

void AnalyticsTracker::TrackDisplay(AdType adType, const std::string& placement) {
  if (adType == AdType::banner) return;
  FirebaseBinding::LogEvent("ad", EventParameters{{"ad_type", std::string(AdTypeName(adType))}, {"ad_location", placement}});
  if (adType == AdType::rewarded) FirebaseBinding::LogEvent("ad_video", EventParameters{{"ad_location", placement}});
  const int count = engine::Settings::GetInt(kDisplayedAdsKey, 0) + 1;
  engine::Settings::SetInt(kDisplayedAdsKey, count);
  for (int tracked : kTrackedNumbers)
    if (tracked == count) FirebaseBinding::LogEvent("ads_" + std::to_string(count));
}

void AnalyticsTracker::TrackFill(AdType adType) {
  if (adType == AdType::banner) return;
  FirebaseBinding::LogEvent("ad_fill", EventParameters{{"ad_type", std::string(AdTypeName(adType))}});
}

void AnalyticsTracker::TrackAdFail(AdType adType, const std::string& placement) {
  if (adType == AdType::banner) return;
  StartRoutine(FailureReport(adType, placement));
}

engine::Routine AnalyticsTracker::FailureReport(AdType adType, std::string placement) {
  co_await engine::EndOfFrame{};
  const bool online = platform::Connectivity::Of(engine::Engine::Current()).Probe(kProbeUrl);
  co_await engine::NextFrame{};
  if (!online) {
    engine::Debug::LogWarning("No internet connection");
    co_return;
  }
  FirebaseBinding::LogEvent("ad_fail", EventParameters{{"ad_type", std::string(AdTypeName(adType))}, {"ad_location", placement}});
}

void AnalyticsTracker::TrackNoTablet() {
  if (!IsTablet()) FirebaseBinding::LogEventOnce("no_tablet");
}

bool AnalyticsTracker::IsTablet() {
  if (tablet_) return *tablet_;
  // The display metrics come from the platform; without them the device counts as a phone.
  bool tablet = false;
  if (platform::NativeBridge::HasClass(kDisplayMetricsClass)) {
    std::shared_ptr<platform::NativeObject> metrics = platform::ObjectOf(platform::NativeBridge::NewObject(kDisplayMetricsClass).value);
    const double xdpi = metrics ? platform::NumberOf(metrics->GetField("xdpi")) : 0;
    const double ydpi = metrics ? platform::NumberOf(metrics->GetField("ydpi")) : 0;
    if (xdpi > 0.0 && ydpi > 0.0) {
      const double height = engine::Screen::Height() / ydpi;
      const double width = engine::Screen::Width() / xdpi;
      tablet = std::sqrt(height * height + width * width) >= 7.0;
    }
    platform::NativeBridge::Release(metrics);
  }
  tablet_ = tablet;
  return tablet;
}

}  // namespace sdk
