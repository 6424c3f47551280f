#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.hpp"
#include "platform/device/android_activity.hpp"
#include "platform/native/native_bridge.hpp"
#include "sdk_fixture.hpp"
#include "src/framework/config/config.hpp"
#include "src/framework/io/http_client.hpp"
#include "src/monetization/sdk/ad_impression_tracker.hpp"
#include "src/monetization/sdk/analytics_tracker.hpp"
#include "src/monetization/sdk/conversion_reporter.hpp"

namespace {

using namespace std::chrono_literals;
using sdk::AdType;
using sdk::AnalyticsTracker;
using sdk_testing::SdkFixture;

// A loopback page for the connectivity probe: "/ok" answers 200, "/fail" 500, "/slow" after
// half a second. It counts the requests it got.
class ProbePage {
 public:
  ProbePage() {
    server_.Get("/ok", [this](const httplib::Request&, httplib::Response& response) {
      ++requests_;
      response.set_content("ok", "text/plain");
    });
    server_.Get("/fail", [this](const httplib::Request&, httplib::Response& response) {
      ++requests_;
      response.status = 500;
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      ++requests_;
      std::this_thread::sleep_for(500ms);
      response.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~ProbePage() {
    server_.stop();
    thread_.join();
  }
  [[nodiscard]] std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  [[nodiscard]] int Requests() const { return requests_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
};

class Trackers : public SdkFixture {
 protected:
  ~Trackers() override { framework::HttpClient::ResetDefaults(); }

  AnalyticsTracker& Tracker() {
    engine::GameObject* object = engine::GameObject::Find(AnalyticsTracker::kObjectName);
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<AnalyticsTracker>();
  }
  sdk::AdImpressionTracker& RevenueTracker() {
    if (!revenue_) revenue_ = engine::GameObject::Create("AdImpressionTracker")->AddComponent<sdk::AdImpressionTracker>();
    return *revenue_;
  }
  long Count(const std::string& name) {
    const std::vector<std::string> names = SentEvents();
    return std::count(names.begin(), names.end(), name);
  }
  // Steps frames (giving the probe's answer real time between them) until `done`.
  void StepUntilAnswered(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      framework::HttpClient::WaitForRequestsInFlight(20ms);
      Step();
    }
  }
  void ProbeAt(const std::string& url) {
    framework::Core::Config()->GetProperty(AnalyticsTracker::kProbeUrlSetting)->SetValue(url);
  }

  sdk::AdImpressionTracker* revenue_ = nullptr;
};

// Interstitials and rewarded videos add up over the installation's life; banners count for
// nothing.
TEST_F(Trackers, DisplaysSendTheirEventsAndTheMilestonesAcrossLaunches) {
  Make(testing_support::FastStartPlist(), {{"PrivacyPolicy", 1}, {"Analytics", 1}, {"Profiling", 1}, {"Over16YearsOld", 1}},
       {{AnalyticsTracker::kDisplayedAdsKey, 3}});
  Start();
  Tracker().TrackDisplay(AdType::banner, "BANNER");
  Tracker().TrackDisplay(AdType::interstitial, "GameOver");
  EXPECT_EQ(Host().GetSettings().GetInt(AnalyticsTracker::kDisplayedAdsKey, 0), 4);
  Tracker().TrackDisplay(AdType::rewarded, "CONTINUE");
  Tracker().TrackDisplay(AdType::rewarded, "CONTINUE");
  Step();
  std::vector<std::string> ads;
  for (const auto& event : Analytics()->Sent()) {
    if (event.name.rfind("ad", 0) != 0) continue;
    std::string line = event.name;
    for (const auto& [key, value] : event.parameters) line += " " + key + "=" + value;
    ads.push_back(line);
  }
  EXPECT_EQ(ads, (std::vector<std::string>{"ad ad_type=interstitial ad_location=GameOver", "ad ad_type=rewarded ad_location=CONTINUE",
                                           "ad_video ad_location=CONTINUE", "ads_5", "ad ad_type=rewarded ad_location=CONTINUE",
                                           "ad_video ad_location=CONTINUE"}));
  EXPECT_EQ(Host().GetSettings().GetInt(AnalyticsTracker::kDisplayedAdsKey, 0), 6);
  Tracker().TrackFill(AdType::banner);
  Tracker().TrackFill(AdType::rewarded);
  Step();
  EXPECT_EQ(Count("ad_fill"), 1);
}

// A conversion reporter that remembers what it was told.
class RecordingReporter final : public sdk::ConversionReporter {
 public:
  void UpdateConversionValue(float lifetimeRevenue) override { told.push_back(lifetimeRevenue); }
  std::vector<float> told;
};

TEST_F(Trackers, RevenueThresholdsAreCrossedOnceAndTheSumRoundTrips) {
  const struct {
    const char* name;
    const char* stored;  // nullptr: nothing stored
    std::vector<double> impressions;
    std::vector<std::string> events;
    const char* storedAfter;
  } rows[] = {
      {"0.099 then 0.002", "0.099", {0.002}, {"ad_revenue_over_0_1"}, "0.101"},
      {"exactly 0.1", nullptr, {0.1}, {}, "0.1"},
      {"0 to 1.5 at once", nullptr, {1.5},
       {"ad_revenue_over_0_1", "ad_revenue_over_0_2", "ad_revenue_over_0_3", "ad_revenue_over_0_4", "ad_revenue_over_0_5",
        "ad_revenue_over_1"},
       "1.5"},
      // The sum keeps every digit and is compared strictly: it lies just over 0.3.
      {"0.1 + 0.2", nullptr, {0.1, 0.2}, {"ad_revenue_over_0_1", "ad_revenue_over_0_2", "ad_revenue_over_0_3"}, "0.30000000000000004"},
      {"unreadable text counts as 0", "abc", {0.05}, {}, "0.05"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MakeGranted();
    if (row.stored) Host().GetSettings().SetString(sdk::AdImpressionTracker::kRevenueKey, row.stored);
    Start();
    revenue_ = nullptr;
    RecordingReporter reporter;
    RevenueTracker().GetLifetimeRevenue();
    for (const double revenue : row.impressions) RevenueTracker().IncreaseLifetimeRevenue(revenue);
    Step();
    std::vector<std::string> events;
    for (const std::string& name : SentEvents())
      if (name.rfind("ad_revenue_over_", 0) == 0) events.push_back(name);
    EXPECT_EQ(events, row.events);
    const std::string stored = Host().GetSettings().GetString(sdk::AdImpressionTracker::kRevenueKey);
    EXPECT_EQ(stored, row.storedAfter);
    EXPECT_EQ(std::stod(stored), RevenueTracker().LifetimeRevenue());
    ASSERT_EQ(reporter.told.size(), row.impressions.size());
    EXPECT_EQ(reporter.told.back(), static_cast<float>(RevenueTracker().LifetimeRevenue()));
  }
}

// The next launch walks the thresholds again from the first; the once-events keep each to one.
TEST_F(Trackers, ALaterLaunchDoesNotRepeatAThreshold) {
  MakeGranted();
  Host().GetSettings().SetString(sdk::AdImpressionTracker::kRevenueKey, "0.15");
  Host().GetSettings().SetInt("event_ad_revenue_over_0_1_tracked", 1);
  Start();
  RevenueTracker().GetLifetimeRevenue();
  RevenueTracker().IncreaseLifetimeRevenue(0.1);
  RevenueTracker().IncreaseLifetimeRevenue(std::nullopt);
  Step();
  EXPECT_EQ(Count("ad_revenue_over_0_1"), 0);
  EXPECT_EQ(Count("ad_revenue_over_0_2"), 1);
}

// 828 × 1104 pixels at 200 dpi is a 6.9 inch diagonal; 840 × 1120 is exactly 7.0.
TEST_F(Trackers, NoTabletIsSentOncePerInstallationBelowSevenInches) {
  const struct {
    const char* name;
    int width, height;
    bool failing;
    bool sent;
    int handles;  // obtained by the query, all given back
  } rows[] = {
      {"6.9 inches", 828, 1104, false, true, 4},
      {"7.0 inches", 840, 1120, false, false, 4},
      {"the activity fails", 840, 1120, true, true, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MakeGranted();
    Host().GetInput().SetScreenSize(row.width, row.height);
    auto activity = platform::AndroidActivity::Installed();
    activity->xdpi = activity->ydpi = 200.0f;
    activity->failing = row.failing;
    Start();
    const int released = platform::NativeBridge::ReleasedHandles();
    EXPECT_EQ(Tracker().IsTablet(), !row.sent);
    EXPECT_EQ(platform::NativeBridge::ReleasedHandles() - released, row.handles);
    Tracker().TrackNoTablet();  // the provider checks run it again
    Step();
    EXPECT_EQ(Count("no_tablet"), row.sent ? 1 : 0);
    EXPECT_EQ(Host().GetSettings().GetInt("event_no_tablet_tracked", 0), row.sent ? 1 : 0);
  }
  // The next launch of a phone that has reported it sends nothing.
  MakeGranted();
  Host().GetSettings().SetInt("event_no_tablet_tracked", 1);
  Start();
  Step();
  EXPECT_EQ(Count("no_tablet"), 0);
}

// "ad_fail" only when the probe page answers without an error status.
TEST_F(Trackers, AFailureIsReportedOnlyWhenTheProbeAnswers) {
  ProbePage page;
  framework::HttpClient::DefaultTimeoutMs = 200;
  const struct {
    const char* name;
    std::string url;
    bool reported;
  } rows[] = {
      {"200", page.Url("/ok"), true},
      {"500", page.Url("/fail"), false},
      {"refused", testing_support::kClosedLoopbackUrl, false},
      {"time-out", page.Url("/slow"), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MakeGranted();
    Start();
    ProbeAt(row.url);
    sdk::SCSDK::TrackNoRewardedVideo("CONTINUE");
    Tracker().TrackAdFail(AdType::banner, "BANNER");
    StepUntilAnswered([&] { return Count("ad_fail") > 0 || log_.Contains(engine::LogLevel::Warning, "No internet connection"); });
    Step();
    const std::vector<platform::FirebaseAnalytics::Event>& sent = Analytics()->Sent();
    const auto fail = std::find_if(sent.begin(), sent.end(), [](const auto& event) { return event.name == "ad_fail"; });
    EXPECT_EQ(fail != sent.end(), row.reported);
    if (fail != sent.end()) {
      EXPECT_EQ(fail->parameters, (std::vector<std::pair<std::string, std::string>>{{"ad_type", "rewarded"}, {"ad_location", "CONTINUE"}}));
    }
    EXPECT_EQ(log_.Contains(engine::LogLevel::Warning, "No internet connection"), !row.reported);
    EXPECT_EQ(Count("ad_fail"), row.reported ? 1 : 0);  // the banner's failure is not reported
    log_.Clear();
  }
  // Without granted analytics the probe is not even sent.
  const int asked = page.Requests();
  Make(testing_support::FastStartPlist(), {{"PrivacyPolicy", 1}, {"Analytics", 2}, {"Profiling", 1}, {"Over16YearsOld", 1}});
  Start();
  ProbeAt(page.Url("/ok"));
  sdk::SCSDK::TrackNoRewardedVideo("CONTINUE");
  Step(5);
  framework::HttpClient::WaitForRequestsInFlight(1s);
  EXPECT_EQ(page.Requests(), asked);
}

}  // namespace
