#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.hpp"
#include "platform/firebase/firebase_analytics.hpp"
#include "platform/url/url_opener.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"

namespace {

using game::Services;
using game::VideoResult;

class ServicesTest : public screens_testing::FlowFixture {
 protected:
  // A rewarded request for the continue placement; its results are collected.
  void Request() {
    Services::ShowVideo(game::Video::Placement::Continue, [this](VideoResult result) { results.push_back(result); });
  }
  // Steps until the overlay's fade-in is over; the real time then.
  float FadedIn() {
    StepUntil([&] { return !Screens().loading->AnimInProgress(); }, 2.0f);
    return engine::Time::RealtimeSinceStartup();
  }
  bool Asked() { return Mediation().CallCount("ShowRewardedAd") > 0; }
  std::vector<VideoResult> results;
};

// Readiness is polled every 0.5 s for 6 s after the overlay's fade-in.
TEST_F(ServicesTest, ThePollShowsAVideoThatBecomesReadyAndFailsAtSixSeconds) {
  Mediation().rewardedFill = false;
  Begin(2);
  StepSeconds(1.0f);  // the ads provider is up, without a video
  Request();
  const float fadedIn = FadedIn();
  StepSeconds(2.2f);
  Mediation().MakeRewardedReady("video-unit");
  StepUntil([&] { return Asked(); }, 2.0f);
  EXPECT_GT(engine::Time::RealtimeSinceStartup() - fadedIn, 2.5f);
  EXPECT_LT(engine::Time::RealtimeSinceStartup() - fadedIn, 2.55f);
  StepSeconds(4.0f);
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Success});
  // Never ready: the no-video pop-up and `Fail` on the first frame at 6 s.
  results.clear();
  Screens().popUp->Hide();
  StepSeconds(1.0f);
  Request();
  const float again = FadedIn();
  StepUntil([&] { return !results.empty(); }, 8.0f);
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup() - again, 6.0f, 0.04f);
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Fail});
  EXPECT_EQ(Screens().popUp->message->text, "No video at the moment. Please try again.");
  EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
}

// A network that takes the show and never answers: the request ends after 10 s with `Fail`,
// the pop-up and the sound back; a video that never ends ends 120 s after it showed.
TEST_F(ServicesTest, TheWatchdogEndsAStuckRequest) {
  Begin(2);
  ASSERT_TRUE(WaitForAds());
  Mediation().silentShows = true;
  Request();
  ASSERT_TRUE(StepUntil([&] { return Asked(); }, 1.0f));
  EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
  StepSeconds(9.5f);
  EXPECT_TRUE(results.empty());
  StepSeconds(1.0f);
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Fail});
  EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
  EXPECT_EQ(Screens().popUp->message->text, "No video at the moment. Please try again.");
  Screens().popUp->Hide();
  StepSeconds(1.0f);
  results.clear();
  Mediation().silentShows = false;
  Mediation().videoSeconds = 500.0f;
  Mediation().MakeRewardedReady("video-unit");  // the stuck network loads nothing more
  Request();
  StepSeconds(119.0f);
  EXPECT_TRUE(results.empty());
  StepSeconds(2.0f);
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Fail});
}

// The overlay's fade-in cut short: switched off, it still answers and the video starts;
// replaced by another request, its callback is gone and the watchdog ends the request 10 s
// after it was made, so later requests are taken again.
TEST_F(ServicesTest, ARequestWhoseFadeInIsCutShortEnds) {
  Begin(2);
  ASSERT_TRUE(WaitForAds());
  Request();
  Step(2);
  ASSERT_TRUE(Screens().loading->AnimInProgress());
  Screens().loading->GetGameObject().SetActive(false);
  Step(2);
  EXPECT_TRUE(Asked());
  StepSeconds(4.0f);
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Success});
  EXPECT_FALSE(Services::VideoProcess());

  results.clear();
  const int shown = Mediation().CallCount("ShowRewardedAd");
  Screens().loading->SetActive(false, true);
  StepSeconds(1.0f);
  Request();
  Step(2);
  ASSERT_TRUE(Screens().loading->AnimInProgress());
  Screens().loading->SetActive(true);  // a second caller takes the callback slot
  StepSeconds(9.5f);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(Services::VideoProcess());
  StepSeconds(1.0f);
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Fail});
  EXPECT_EQ(Mediation().CallCount("ShowRewardedAd"), shown);
  Screens().popUp->Hide();
  StepSeconds(1.0f);
  EXPECT_FALSE(Services::VideoProcess());
}

// An overlay already up fades in no more; the video still starts.
TEST_F(ServicesTest, AVideoStartsWhenTheOverlayIsAlreadyUp) {
  Begin(2);
  ASSERT_TRUE(WaitForAds());
  Screens().loading->SetActive(true, true);
  Request();
  Step(2);
  EXPECT_TRUE(Asked());
}

TEST_F(ServicesTest, WithoutAnOverlayARequestFailsAtOnceLeavingNothingPending) {
  Begin(2);
  Services::Instance()->userInterface = nullptr;
  Request();
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Fail});
  EXPECT_FALSE(Services::VideoProcess());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Services::ShowVideo CONTINUE"));
}

TEST_F(ServicesTest, InterstitialPacing) {
  Remote().Set("AD_INTERSTITIAL_INTERVAL", "20");
  Begin(2);
  ASSERT_TRUE(WaitForAds());
  std::vector<float> requestedAt;
  auto subscription = Services::OnInterstitialRequested.Subscribe([&](const char*) { requestedAt.push_back(engine::Time::RealtimeSinceStartup()); });
  auto ask = [&](game::Interstitial::Placement placement) {
    const std::size_t before = requestedAt.size();
    Services::ShowInterstitial(placement);
    return requestedAt.size() > before;
  };
  using game::Interstitial::Placement;
  EXPECT_FALSE(ask(Placement::Restart));  // 20 s from the start
  StepSeconds(20.0f);
  EXPECT_FALSE(ask(Placement::Between));  // off until the remote switch allows it
  EXPECT_TRUE(ask(Placement::Restart));
  StepSeconds(3.0f);
  EXPECT_FALSE(ask(Placement::GameOver));  // 20 s since the last one
  // A watched video holds interstitials back 10 s.
  Request();
  StepSeconds(24.0f);
  ASSERT_EQ(results, std::vector<VideoResult>{VideoResult::Success});
  Remote().Set("AD_INTERSTITIAL_INTERVAL", "abc");  // unparsable: the interval stays 20
  Remote().Set("AD_VID_TO_INT_INTERVAL", "30");
  Remote().Set("AD_INTERSTITIAL_BETWEEN", "TRUE");
  sdk::FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
  StepSeconds(1.0f);
  EXPECT_FALSE(ask(Placement::Between));  // 20 s since the last, but within 30 s of the video
  StepSeconds(10.0f);
  EXPECT_TRUE(ask(Placement::Between));
  Remote().Set("AD_INTERSTITIAL_ENABLED", "false");
  sdk::FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
  StepSeconds(30.0f);
  EXPECT_FALSE(ask(Placement::Restart));
}

// With ads switched off the SDK drops every interstitial, so none is announced, and the pacing
// is not spent on it.
TEST_F(ServicesTest, AnInterstitialTheSdkDropsIsNotAnnounced) {
  Remote().Set("AD_INTERSTITIAL_INTERVAL", "1");
  Begin(2);
  ASSERT_TRUE(WaitForAds());
  StepSeconds(2.0f);
  int requested = 0;
  auto subscription = Services::OnInterstitialRequested.Subscribe([&](const char*) { ++requested; });
  ASSERT_TRUE(sdk::SCSDK::IsInterstitialReady("RESTART"));
  sdk::SCSDK::DisableAds(false);
  Services::ShowInterstitial(game::Interstitial::Placement::Restart);
  StepSeconds(1.0f);
  EXPECT_EQ(requested, 0);
  EXPECT_EQ(Mediation().CallCount("ShowInterstitial"), 0);
}

TEST_F(ServicesTest, LevelEventsUpToLevelForty) {
  Begin(2);
  StepSeconds(1.0f);
  const struct {
    int level;
    bool start;
    const char* event;  // nullptr: none
  } rows[] = {{5, true, "level_05_start"}, {9, true, "level_09_start"}, {40, false, "level_40_end"}, {41, false, nullptr}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    game::Values::level.SetValue(row.level);
    const std::size_t before = platform::FirebaseAnalytics::Installed()->Sent().size();
    (row.start ? game::PlayerVehicleController::OnLevelStarted : game::PlayerVehicleController::OnLevelCompleted).Raise();
    const auto& sent = platform::FirebaseAnalytics::Installed()->Sent();
    ASSERT_EQ(sent.size(), before + (row.event ? 1 : 0));
    if (row.event) {
      EXPECT_EQ(sent.back().name, row.event);
    }
  }
}

TEST(ServicesReviewMode, TheInstalledVersionAgainstTheStoreVersion) {
  const struct {
    const char* store;
    const char* installed;
    bool review;
  } rows[] = {{"1.2", "1.2.1", true},  {"1.2.0", "1.2", false}, {"", "1.0", true},
              {"1.0", "1.0", false},   {"2.0.10", "2.0.9", false}, {"2.a", "2.1", true}};
  for (const auto& row : rows)
    EXPECT_EQ(Services::IsNewerThanStore(row.installed, row.store), row.review) << row.store << " vs " << row.installed;
}

TEST_F(ServicesTest, TheRatingLinkOpensOnlyWebAndStoreAddresses) {
  Remote().Set("RATING_URL", "javascript:alert('%@')");
  Begin(2);
  Services::ShowRateUs();
  EXPECT_EQ(platform::UrlOpener::Of(Host()).Opened().back(), "https://play.google.com/store/apps/details?id=com.vellmar.overtake");
  StepSeconds(1.0f);  // the remote address arrives
  Services::ShowRateUs();
  EXPECT_EQ(platform::UrlOpener::Of(Host()).Opened().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Services::ShowRateUs refusing to open javascript:alert('com.vellmar.overtake')"));
}

}  // namespace
