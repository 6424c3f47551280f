/*
 * Runs the AppLovin ads provider against a simulated mediation network and a clock that moves only
 * when a test steps it. Each fixture test builds a consented SDK, sets the network's behaviour,
 * starts the SDK and then steps time while it counts network calls, SDK events, analytics events
 * or log lines. The network's switches for fill, delays and revenue are set before the start,
 * because loading begins by itself soon after it. Covered are the retry wait, the outcome of a
 * rewarded video, revenue reporting and the forwarding of consent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sdk_fixture.hpp"
#include "src/monetization/sdk/ad_impression_tracker.hpp"
#include "src/monetization/sdk/app_lovin_provider.hpp"
#include "src/monetization/sdk/rewarded_mechanism.hpp"

namespace {

using sdk::AppLovinProvider;
using sdk::SCSDK;
using sdk_testing::SdkFixture;

// The wait is the square root of two raised to the attempt number: attempt 3 gives 2.828 s and
// attempt 12 gives 64 s. Attempt 13 would give about 90.5 s, so it already shows the cap, and 200
// shows that a huge count stays there too.
TEST(AppLovinProviderRetry, WaitsGrowByTheSquareRootOfTwoUpTo64Seconds) {
  const struct {
    float attempts;
    float seconds;
  } rows[] = {{1, 1.414f}, {2, 2.0f}, {3, 2.828f}, {4, 4.0f}, {12, 64.0f}, {13, 64.0f}, {200, 64.0f}};
  for (const auto& row : rows) EXPECT_NEAR(AppLovinProvider::RetryDelay(row.attempts), row.seconds, 0.001f) << row.attempts;
}

class ProviderTest : public SdkFixture {
 protected:
  // The cast result is dereferenced unchecked, so call this only once the SDK has started and
  // created its provider.
  AppLovinProvider& Provider() { return *dynamic_cast<AppLovinProvider*>(SCSDK::AdsProvider()); }
};

// Failed loads are retried after 1.41 s, 2 s, 2.83 s; a fill resets the wait.
TEST_F(ProviderTest, FailedLoadsBackOff) {
  MakeGranted();
  Mediation().fill = false;
  // With loads that take no time, the gap between two load calls is the retry wait alone.
  Mediation().loadSeconds = 0.0f;
  Start();
  ASSERT_LT(StepUntil([&] { return Mediation().CallCount("LoadRewardedAd") == 1; }, 1.0f), 1.0f);
  std::vector<float> gaps;
  float last = Now();
  for (int load = 2; load <= 4; ++load) {
    // The limit of 5 s lies above the longest wait expected here, 2.83 s. If a load never comes,
    // the loop still ends and the gap of about 5 s fails the checks below.
    StepUntil([&] { return Mediation().CallCount("LoadRewardedAd") == load; }, 5.0f);
    gaps.push_back(Now() - last);
    last = Now();
  }
  ASSERT_EQ(gaps.size(), 3u);
  EXPECT_NEAR(gaps[0], 1.414f, 0.05f);
  EXPECT_NEAR(gaps[1], 2.0f, 0.05f);
  EXPECT_NEAR(gaps[2], 2.828f, 0.05f);
  Mediation().fill = true;
  // The wait after a fourth failure is 4 s, so 4.5 s leaves room for the next load, which now
  // fills.
  StepSeconds(4.5f);
  EXPECT_EQ(Provider().RetryAttempt(), 0.0f);
  EXPECT_TRUE(SCSDK::IsRewardedReady("CONTINUE"));
}

// The network may report the reward after the close: 0.3 s late still counts; none is a cancel
// 0.5 s after the close.
TEST_F(ProviderTest, TheRewardGrace) {
  const struct {
    // A negative delay puts the reward before the close.
    const char* name;
    float rewardDelay;
    bool closeEarly;
    bool success;
  } rows[] = {{"reward 0.3 s after the close", 0.3f, false, true},
              {"reward before the close", -0.5f, false, true},
              {"no reward", 0.0f, true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MakeGranted();
    Mediation().rewardDelay = row.rewardDelay;
    Mediation().closeEarly = row.closeEarly;
    Start();
    ASSERT_LT(StepUntil([&] { return AdsReady(); }, 2.0f), 2.0f);
    int success = 0;
    int cancelled = 0;
    float outcomeAt = 0.0f;
    SCSDK::VideoSuccessEvent.Add([&] {
      ++success;
      outcomeAt = Now();
    });
    SCSDK::VideoCancelEvent.Add([&] {
      ++cancelled;
      outcomeAt = Now();
    });
    const float shownAt = Now();
    SCSDK::ShowRewarded("CONTINUE");
    StepSeconds(5.0f);
    EXPECT_EQ(success, row.success ? 1 : 0);
    EXPECT_EQ(cancelled, row.success ? 0 : 1);
    // The video closes after 1.5 s when left early and after 3 s otherwise. The outcome comes only
    // when the grace period has ended, even if the reward was there before the close: 3.5 s after
    // the show for both success rows, 2 s for the cancel.
    const float closeAt = row.closeEarly ? 1.5f : 3.0f;
    EXPECT_NEAR(outcomeAt - shownAt, closeAt + AppLovinProvider::kRewardGraceSeconds, 0.05f);
  }
}

TEST_F(ProviderTest, ImpressionsAreSentAndAddUp) {
  MakeGranted();
  // A quarter has an exact binary form, so the stored sum reads "0.25" without rounding digits.
  Mediation().revenue = 0.25;
  Start();
  ASSERT_LT(StepUntil([&] { return AdsReady(); }, 2.0f), 2.0f);
  SCSDK::ShowRewarded("CONTINUE");
  Step(2);
  const auto& sent = Analytics()->Sent();
  const auto impression = std::find_if(sent.begin(), sent.end(), [](const auto& event) { return event.name == "ad_impression"; });
  ASSERT_NE(impression, sent.end());
  // The parameters are compared as an ordered list, so their order counts as well. The format
  // field carries the placement name given to ShowRewarded.
  EXPECT_EQ(impression->parameters,
            (std::vector<std::pair<std::string, std::string>>{{"ad_platform", "appLovinMAX"}, {"ad_source", "StandInNetwork"},
                                                              {"ad_format", "CONTINUE"}, {"ad_unit_name", "video-unit"},
                                                              {"currency", "USD"}, {"value", "0.25"}}));
  EXPECT_EQ(Host().GetSettings().GetString(sdk::AdImpressionTracker::kRevenueKey), "0.25");
  const std::vector<std::string> names = SentEvents();
  // A single impression can pass several thresholds at once: 0.25 sends the events for 0.1 and
  // 0.2, once each, and not the one for 0.3.
  EXPECT_EQ(std::count(names.begin(), names.end(), "ad_revenue_over_0_1"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ad_revenue_over_0_2"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ad_revenue_over_0_3"), 0);
  EXPECT_NE(std::find(names.begin(), names.end(), "ad_video"), names.end());
}

// Consent reaches the network before it starts and again on every change.
TEST_F(ProviderTest, ConsentIsAppliedAgainOnEveryChange) {
  MakeGranted();
  Start();
  Step(2);
  EXPECT_TRUE(Mediation().HasUserConsent());
  EXPECT_FALSE(Mediation().DoNotSell());
  auto* consent = framework::Core::GetService<framework::IConsentService>();
  // The status is set before the change is raised, so that a handler which reads the service finds
  // the new value.
  consent->SetConsentStatus(framework::ConsentType::PrivacyPolicy, framework::ConsentStatus::Denied);
  consent->ConsentStatusChanged().Raise(framework::ConsentType::PrivacyPolicy, framework::ConsentStatus::Denied);
  EXPECT_FALSE(Mediation().HasUserConsent());
  EXPECT_TRUE(Mediation().DoNotSell());
  // Without the audience network's settings class the call is logged and the flags still set.
  platform::NativeBridge::UnregisterClass("com.facebook.ads.AdSettings");
  consent->SetConsentStatus(framework::ConsentType::PrivacyPolicy, framework::ConsentStatus::Granted);
  consent->ConsentStatusChanged().Raise(framework::ConsentType::PrivacyPolicy, framework::ConsentStatus::Granted);
  EXPECT_TRUE(Mediation().HasUserConsent());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "AppLovinProvider::SetConsent the data-processing options could not be set"));
}

}  // namespace
