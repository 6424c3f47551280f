#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.hpp"

namespace {

using game::Services;
using game::VideoResult;

class PopUpAndAds : public screens_testing::FlowFixture {
 protected:
  game::PopUp& Dialog() { return *Screens().popUp.Get(); }
};

TEST_F(PopUpAndAds, TheDialogCallsItsLatestCallbackOnceWhenFadedOutAlsoWhilePaused) {
  Begin(2);
  engine::Time::SetTimeScale(0.0f);
  int first = 0;
  int second = 0;
  Dialog().Show("A", "one", "OK", [&] { ++first; });
  Dialog().Show("B", "two", "OK", [&] { ++second; });
  EXPECT_EQ(Dialog().title->text, "B");
  EXPECT_EQ(Dialog().message->text, "two");
  EXPECT_EQ(Dialog().button->text, "OK");
  Step(20);
  Dialog().Hide();
  Step(5);
  EXPECT_EQ(second, 0);  // still fading out
  Step(10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(Dialog().GetGameObject().ActiveSelf());
  Dialog().Hide();  // hidden already: nothing is kept to call
  Step(20);
  EXPECT_EQ(second, 1);
}

TEST_F(PopUpAndAds, ARewardedRequestAtATimeAndItsOutcomes) {
  Begin(2);
  ASSERT_TRUE(WaitForAds());
  std::vector<VideoResult> results;
  Services::ShowVideo(game::Video::Placement::Continue, [&](VideoResult result) {
    results.push_back(result);
    // Asked again from inside the callback: ignored, the request is still pending.
    Services::ShowVideo(game::Video::Placement::Quest, [&](VideoResult) { results.push_back(VideoResult::Fail); });
  });
  Services::ShowVideo(game::Video::Placement::GameOver, [&](VideoResult) { results.push_back(VideoResult::Fail); });
  EXPECT_TRUE(Screens().loading->Active());
  Step(15);  // the overlay's fade-in, then the video
  EXPECT_EQ(Mediation().CallCount("ShowRewardedAd"), 1);
  StepSeconds(3.7f);  // the video, then the network's reward grace
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Success});
  EXPECT_FALSE(Services::VideoProcess());
  EXPECT_FALSE(Screens().loading->Active());
  // A failure with no request pending still shows the pop-up; closing it clears the request.
  sdk::SCSDK::VideoFailEvent.Raise();
  EXPECT_TRUE(Dialog().Active());
  EXPECT_EQ(Dialog().message->text, "No video at the moment. Please try again.");
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(PopUpAndAds, InterstitialsGoOnByTheirUpperCaseNamesOnceThePacingAllows) {
  Remote().Set("AD_INTERSTITIAL_INTERVAL", "0");
  Remote().Set("AD_VID_TO_INT_INTERVAL", "0");
  Begin(2);
  ASSERT_TRUE(WaitForAds());
  std::vector<std::string> requested;
  auto subscription = Services::OnInterstitialRequested.Subscribe([&](const char* name) { requested.emplace_back(name); });
  Services::ShowInterstitial(game::Interstitial::Placement::GameOver);
  StepSeconds(2.5f);  // shown and closed
  ASSERT_TRUE(WaitForAds());
  Services::ShowInterstitial(game::Interstitial::Placement::Between);  // off until the remote switch allows it
  Services::ShowInterstitial(game::Interstitial::Placement::Restart);
  EXPECT_EQ(requested, (std::vector<std::string>{"GAMEOVER", "RESTART"}));
  EXPECT_EQ(Mediation().CallCount("ShowInterstitial"), 2);
  EXPECT_EQ(Services::InterstitialDelay(), 1.0f);
}

// After a run the menu asks for the game-over interstitial once the map is closed.
TEST_F(PopUpAndAds, MenuAsksForTheGameOverInterstitialAfterTheMap) {
  Remote().Set("AD_INTERSTITIAL_INTERVAL", "0");
  Remote().Set("AD_VID_TO_INT_INTERVAL", "0");
  Begin(2);
  ASSERT_TRUE(WaitForAds());
  PlayToTheHud();
  game::GameplayController::OnGameOver.Raise();
  Screens().Menu();
  Screens().Menu();  // once per end screen
  ASSERT_TRUE(StepUntil([&] { return Map().closeButton->ActiveSelf(); }, 5.0f));
  EXPECT_EQ(Mediation().CallCount("ShowInterstitial"), 0);
  TapAt("MapClose");
  StepSeconds(1.2f);
  EXPECT_EQ(Mediation().CallCount("ShowInterstitial interstitial-unit GAMEOVER"), 1);
}

}  // namespace
