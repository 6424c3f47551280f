/*
 * Display, fill and failure calls drop banners, turn the ad type into text and hand an event to
 * FirebaseBinding. Displays also raise a counter kept in the settings, so its milestones span
 * sessions. Failures take a longer path: a consent check, then a routine that waits across frames
 * for a network probe before it sends anything. The tablet check stands apart and reads screen
 * densities through native handles that it releases itself.
 */
#include "src/monetization/sdk/analytics_tracker.hpp"

#include <array>
#include <cmath>
#include <exception>
#include <memory>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "platform/device/android_activity.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/io/http_client.hpp"
#include "src/monetization/sdk/firebase_binding.hpp"

namespace sdk {

namespace {
// Display counts that earn an event of their own. Interstitials and rewarded videos share one
// count, so the fifth display of either kind sends ads_5 and the sixth adds nothing.
constexpr std::array<int, 7> kTrackedNumbers = {5, 10, 25, 50, 75, 100, 200};
constexpr const char* kDisplayMetricsClass = "android.util.DisplayMetrics";
}  // namespace

const char* AdTypeName(AdType type) {
  switch (type) {
    case AdType::interstitial: return "interstitial";
    case AdType::rewarded: return "rewarded";
    case AdType::banner: return "banner";
  }
  // Reached only by a value outside the enumerators; empty text rather than null, because callers
  // build a std::string from the result.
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
  auto* consent = framework::Core::GetService<framework::IConsentService>();
  if (!consent || consent->GetConsentStatus(framework::ConsentType::Analytics) != framework::ConsentStatus::Granted) return;
  StartRoutine(FailureReport(adType, placement));
}

std::string AnalyticsTracker::ProbeUrl() {
  const std::shared_ptr<framework::Config> config = framework::Core::Config();
  const framework::JsonProperty* url = config ? config->GetProperty(kProbeUrlSetting) : nullptr;
  // A setting that is present but empty falls back to the default page, just like a missing one.
  return url && !url->Value().empty() ? url->Value() : std::string(kDefaultProbeUrl);
}

// The placement is taken by value because the routine outlives the TrackAdFail call; a reference
// could dangle after the first co_await.
engine::Routine AnalyticsTracker::FailureReport(AdType adType, std::string placement) {
  co_await engine::EndOfFrame{};
  const framework::HttpClient client;
  const framework::Task<framework::HttpResponse> probe = client.GetAsync(ProbeUrl());
  while (!probe.IsCompleted()) co_await engine::NextFrame{};
  bool online = false;
  try {
    // Any status below 400 counts as online: 204 passes, while 404 does not, even though a server
    // answered.
    online = probe.Result().StatusCode < 400;
  } catch (const std::exception&) {
    online = false;  // no answer: refused, dropped or timed out
  }
  if (!online) {
    engine::Debug::LogWarning("No internet connection");
    co_return;
  }
  FirebaseBinding::LogEvent("ad_fail", EventParameters{{"ad_type", std::string(AdTypeName(adType))}, {"ad_location", placement}});
}

void AnalyticsTracker::TrackNoTablet() {
  if (!IsTablet()) FirebaseBinding::LogEventOnce("no_tablet");
}

bool AnalyticsTracker::IsTablet() const {
  using platform::NativeBridge;
  // Declared outside the try so that the release loop can reach the handles obtained before an
  // exception.
  std::shared_ptr<platform::NativeObject> activity;
  std::shared_ptr<platform::NativeObject> metrics;
  std::shared_ptr<platform::NativeObject> windows;
  std::shared_ptr<platform::NativeObject> display;
  double xdpi = 0.0;
  double ydpi = 0.0;
  try {
    activity = platform::CurrentActivity();
    if (activity) {
      metrics = platform::ObjectOf(NativeBridge::NewObject(kDisplayMetricsClass).value);
      windows = platform::ObjectOf(NativeBridge::CallInstance(activity, "getWindowManager"));
      if (windows) display = platform::ObjectOf(NativeBridge::CallInstance(windows, "getDefaultDisplay"));
      if (metrics && display) {
        NativeBridge::CallInstance(display, "getMetrics", {metrics});
        xdpi = platform::NumberOf(metrics->GetField("xdpi"));
        ydpi = platform::NumberOf(metrics->GetField("ydpi"));
      }
    }
  } catch (const std::exception& error) {
    engine::Debug::LogWarning(std::string("AnalyticsTracker::IsTablet ") + error.what());
  }
  // Every handle obtained goes back, whichever way the query ended.
  for (auto* handle : {&display, &windows, &metrics, &activity}) NativeBridge::Release(*handle);
  // The negated comparisons refuse NaN as well as zero and negative densities before they are used
  // as divisors.
  if (!(xdpi > 0.0) || !(ydpi > 0.0)) return false;
  const double height = engine::Screen::Height() / ydpi;
  const double width = engine::Screen::Width() / xdpi;
  // Pixels divided by dots per inch give inches. A 1200 by 1920 screen at 240 dpi is 5 by 8
  // inches, a diagonal of about 9.43, so a tablet; at 480 dpi it is about 4.72 and not one.
  return std::sqrt(height * height + width * width) >= 7.0;
}

}  // namespace sdk
