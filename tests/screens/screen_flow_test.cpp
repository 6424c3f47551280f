#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "flow_fixture.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/screens/loading_settings.hpp"

namespace {

using screens_testing::FlowFixture;

class ScreenFlow : public FlowFixture {};

TEST_F(ScreenFlow, ANewPlayerGoesStraightIntoTheFirstRun) {
  Begin(1);
  EXPECT_TRUE(Screens().PlayProcess());
  ASSERT_TRUE(StepUntil([&] { return HudShown(); }, 10.0f));
  EXPECT_EQ(Host().ActiveSceneName(), "Game1");
  EXPECT_FALSE(Shown(Screens().main));
  EXPECT_FALSE(Screens().PlayProcess());
  EXPECT_EQ(game::LoadingSettings::gameMode, game::GameMode::TwoWay);
  // The map fades out once the new bike has reached its speed.
  EXPECT_FALSE(Map().Active());
}

TEST_F(ScreenFlow, PlayLoadsTheLevelsSceneAndSideLanes) {
  Begin(7);
  EXPECT_TRUE(Shown(Screens().main));
  EXPECT_FALSE(Map().Active());
  Variable("Screens/StagesCount").SetValue(2);
  const struct {
    int level;
    const char* scene;
    bool chase;
  } cases[] = {{7, "Game2", false}, {10, "Game2", true}, {11, "Game1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    game::Values::level.SetValue(c.level);
    Screens().Play();
    ASSERT_TRUE(StepUntil([&] { return Host().ActiveSceneName() == c.scene && HudShown(); }, 10.0f));
    EXPECT_EQ(game::Conf::levelsMinEnemiesOnTrack, game::Values::MinTraffic());
    EXPECT_EQ(game::Conf::levelsMaxEnemiesOnTrack, game::Values::MaxTraffic());
    if (c.chase) {
      EXPECT_EQ(game::Conf::leftLaneType, 1);
      EXPECT_EQ(game::Conf::rightLaneType, 1);
    }
    // Back to the menu for the next Play, as a game over's Menu does.
    game::GameplayController::OnGameOver.Raise();
    Screens().Menu();
    ASSERT_TRUE(StepUntil([&] { return !Map().Active() || Map().closeButton->ActiveSelf(); }, 10.0f));
    Map().Hide();
    Step(20);
  }
}

// The previous run's controller, still there when no new scene came, never ends the loading.
TEST_F(ScreenFlow, ASecondPlayOverAPausedGameSceneWaitsForTheNewBike) {
  Begin(2);
  PlayToTheHud();
  const game::PlayerVehicleController* first = game::PlayerVehicleController::Instance();
  game::GameplayController::OnGameOver.Raise();
  Screens().Menu();
  Step(60);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);  // the run's end bookkeeping paused the game
  Map().Hide();
  Step(20);
  EXPECT_FALSE(HudShown());
  engine::Destroy(&game::ScenesManager::Instance()->GetGameObject());
  Step();
  game::ScenesManager::ResetForTests();
  engine::Time::SetTimeScale(1.0f);
  Screens().Play();
  Step(120);
  EXPECT_FALSE(HudShown());
  EXPECT_TRUE(Screens().PlayProcess());
  EXPECT_EQ(game::PlayerVehicleController::Instance(), first);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no ScenesManager"));
}

TEST_F(ScreenFlow, GameOverOffersAContinueFromLevel2On) {
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    NewEngine();
    Remote().Set("AD_INTERSTITIAL_INTERVAL", "0");
    Remote().Set("AD_VID_TO_INT_INTERVAL", "0");
    Begin(level);
    ASSERT_TRUE(WaitForAds());
    PlayToTheHud();
    game::GameplayController::OnGameOver.Raise();
    EXPECT_EQ(Screens().continueContent->ActiveSelf(), level > 1);
    EXPECT_TRUE(Shown(Screens().gameOver));
    EXPECT_EQ(Shown(Screens().failedRestartAnim), level == 1);
    EXPECT_EQ(Shown(Screens().failedMenuAnim), level == 1);
    StepSeconds(2.05f);
    EXPECT_TRUE(Shown(Screens().failedRestartAnim));
    EXPECT_EQ(Shown(Screens().failedMenuAnim), level == 1);
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(Screens().failedMenuAnim));
  }
}

// Paused already (the video board was declined): the buttons come after 2 s and 2.5 s of real
// time, and the countdown runs on real time too.
TEST_F(ScreenFlow, AGameOverAtTimeScale0StillShowsItsButtons) {
  Begin(3);
  PlayToTheHud();
  engine::Time::SetTimeScale(0.0f);
  game::GameplayController::OnGameOver.Raise();
  StepSeconds(2.05f);
  EXPECT_TRUE(Shown(Screens().failedRestartAnim));
  EXPECT_FALSE(Shown(Screens().failedMenuAnim));
  StepSeconds(0.5f);
  EXPECT_TRUE(Shown(Screens().failedMenuAnim));
  EXPECT_TRUE(StepUntil([&] { return !Shown(Screens().gameOver); }, 3.0f));
  EXPECT_TRUE(Map().Active());
}

TEST_F(ScreenFlow, TheContinueDurationIs5UnlessAPositiveNumber) {
  const struct {
    const char* text;
    float seconds;
  } cases[] = {{"", 5.0f}, {"abc", 5.0f}, {"3", 3.0f}, {"0", 5.0f}, {"-1", 5.0f}, {"inf", 5.0f}, {"nan", 5.0f},
               {"2.5", 2.5f}, {"3s", 5.0f},
               // White space around the number and a leading sign, as the platform's parser.
               {" 3", 3.0f}, {"3 ", 3.0f}, {"+3", 3.0f}, {"\t+2.5\n", 2.5f}, {" -3 ", 5.0f},
               {"  ", 5.0f}, {"+", 5.0f}, {"++3", 5.0f}, {"+-3", 5.0f}, {"3 3", 5.0f}};
  for (const auto& c : cases)
    EXPECT_EQ(game::UserInterface::ParseContinueDuration(c.text), c.seconds) << '"' << c.text << '"';
}

TEST_F(ScreenFlow, TheCountdownRunsOnRealTimeAndStopsWhileAVideoIsInProcess) {
  // The remote duration arrives after the screens started; it is taken when it comes.
  Remote().Set("CONTINUE_DURATION", "3");
  Mediation().fill = false;
  Begin(3);
  EXPECT_TRUE(StepUntil([&] { return Screens().ContinueDuration() == 3.0f; }, 3.0f));
  PlayToTheHud();
  game::GameplayController::OnGameOver.Raise();
  StepSeconds(1.5f);
  EXPECT_NEAR(Screens().gameOverBars.front()->fillAmount, 0.5f, 0.02f);
  // No video: the overlay fades in, readiness is polled for 6 s, the request fails with the
  // pop-up, and the countdown waits until the pop-up is closed.
  Screens().Continue();
  EXPECT_TRUE(game::Services::VideoProcess());
  StepSeconds(5.0f);
  EXPECT_FALSE(Screens().popUp->Active());
  StepSeconds(1.5f);
  EXPECT_TRUE(Shown(Screens().gameOver));
  EXPECT_EQ(Screens().popUp->message->text, "No video at the moment. Please try again.");
  TapAt("PopUpOk");
  EXPECT_TRUE(StepUntil([&] { return !game::Services::VideoProcess(); }, 1.0f));
  EXPECT_TRUE(Shown(Screens().gameOver));
  EXPECT_TRUE(StepUntil([&] { return !Shown(Screens().gameOver); }, 1.7f));
  EXPECT_TRUE(Map().Active());  // Menu: the map rides the pin
}

TEST_F(ScreenFlow, AWatchedVideoContinuesTheRunAndAClosedOneKeepsTheOffer) {
  Begin(3);
  ASSERT_TRUE(WaitForAds());
  PlayToTheHud();
  const int lives = game::Conf::lives;
  // Closed early (halfway through the 3 s video): the pop-up, and the game-over screen stays.
  Mediation().closeEarly = true;
  game::GameplayController::OnGameOver.Raise();
  Screens().Continue();
  StepSeconds(1.0f);
  EXPECT_TRUE(Mediation().RewardedOnScreen());
  EXPECT_EQ(Screens().GameOverDuration(), 0.0f);
  EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
  StepSeconds(1.5f);
  EXPECT_EQ(Screens().popUp->message->text, "You have to watch the whole video.");
  EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
  EXPECT_TRUE(Shown(Screens().gameOver));
  Screens().popUp->Hide();
  StepSeconds(0.5f);
  EXPECT_GT(Screens().GameOverDuration(), 0.0f);
  // Watched: the run goes on with one more life at the running time scale.
  Mediation().closeEarly = false;
  ASSERT_TRUE(WaitForAds());
  engine::Time::SetTimeScale(0.0f);
  Screens().Continue();
  StepSeconds(4.0f);
  EXPECT_FALSE(Shown(Screens().gameOver));
  EXPECT_EQ(engine::Time::TimeScale(), game::GameplayState::gameTimeScale);
  EXPECT_EQ(game::Conf::lives, lives + 1);
  EXPECT_FALSE(game::Services::VideoProcess());
  EXPECT_EQ(Mediation().CallCount("ShowRewardedAd video-unit CONTINUE"), 2);
}

TEST_F(ScreenFlow, TheRewardIsTheBonusPlusAHundredthOfTheDistance) {
  Begin(2);
  const struct {
    int level;
    int bonus;
    int reward;
    const char* text;
  } cases[] = {{1, 0, 8, "+ 8"}, {1, 5, 13, "+ 13"}, {2, 0, 20, "+ 20"}, {3, 0, 27, "+ 27"}, {4, 0, 32, "+ 32"},
               {2, 1980, 2000, "+ 2,000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    game::Values::level.SetValue(c.level);
    game::Values::bonusDiamonds = c.bonus;
    Screens().LevelCompleted();
    EXPECT_EQ(Screens().Diamonds(), c.reward);
    EXPECT_EQ(Screens().reward->text, c.text);
    EXPECT_EQ(Variable("Screens/RewardVariable").Value(), c.reward);
  }
}

// 27 x 3 = 81, paid once: the collect after the multiplied collect (or a second tap) pays nothing.
TEST_F(ScreenFlow, OneRewardPerCompletion) {
  Begin(3);
  ASSERT_TRUE(WaitForAds());
  Variable("Screens/RewardMultiplier").SetValue(3);
  int acquired = 0;
  Host().GetResources().Load<game::Quests::Event>("Quests/DiamondsAquired")->Invoked.Add([&](int n) { acquired += n; });
  PlayToTheHud();
  Screens().LevelCompleted();
  Screens().CollectMultiplied();
  Screens().CollectMultiplied();  // ignored: one request at a time
  StepSeconds(4.0f);
  EXPECT_EQ(game::Values::diamonds.Value(), 81);
  EXPECT_EQ(acquired, 81);
  EXPECT_EQ(game::Values::level.Value(), 4);
  Screens().Collect();
  Screens().Menu();
  EXPECT_EQ(game::Values::diamonds.Value(), 81);
  EXPECT_EQ(game::Values::level.Value(), 4);
  EXPECT_EQ(Host().GetSettings().GetInt("diamonds"), 81);
  EXPECT_EQ(Host().GetSettings().GetInt("level"), 4);
  // A plain Collect pays the plain reward once.
  game::Values::level.SetValue(3);
  Screens().LevelCompleted();
  Screens().Collect();
  Screens().Collect();
  EXPECT_EQ(game::Values::diamonds.Value(), 81 + 27);
  EXPECT_EQ(game::Values::level.Value(), 4);
}

// The highest level stays the highest level when it is completed again.
TEST_F(ScreenFlow, CompletingTheHighestLevelKeepsIt) {
  Begin(2);
  const int highest = std::numeric_limits<int>::max();
  game::Values::level.SetValue(highest);
  Screens().LevelCompleted();
  Screens().Collect();
  EXPECT_EQ(game::Values::level.Value(), highest);
  EXPECT_EQ(Host().GetSettings().GetInt("level"), highest);
}

TEST_F(ScreenFlow, RestartPausesBehindTheMapUntilItIsClosed) {
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    NewEngine();
    Remote().Set("AD_INTERSTITIAL_INTERVAL", "0");
    Remote().Set("AD_VID_TO_INT_INTERVAL", "0");
    Begin(level);
    ASSERT_TRUE(WaitForAds());
    PlayToTheHud();
    game::GameplayController::OnGameOver.Raise();
    Screens().Restart();
    EXPECT_TRUE(Screens().Restarting());
    ASSERT_TRUE(StepUntil([&] { return engine::Time::TimeScale() == 0.0f; }, 10.0f));
    EXPECT_FALSE(Map().closeButton->ActiveSelf());
    StepSeconds(2.1f);
    EXPECT_TRUE(Map().closeButton->ActiveSelf());
    EXPECT_FALSE(Map().loading->ActiveSelf());
    EXPECT_EQ(Mediation().CallCount("ShowInterstitial interstitial-unit RESTART"), level == 1 ? 0 : 1);
    EXPECT_TRUE(Shown(Screens().gameOver));  // until the new run is under way
    if (level > 1) {
      // The interstitial covers the screen: a tap on the close button under it does nothing.
      ASSERT_TRUE(Mediation().InterstitialOnScreen());
      TapAt("MapClose");
      EXPECT_TRUE(Screens().Restarting());
      EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
      ASSERT_TRUE(StepUntil([&] { return !Mediation().InterstitialOnScreen(); }, 3.0f));
    }
    TapAt("MapClose");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Screens().Restarting());
    EXPECT_TRUE(StepUntil([&] { return HudShown() && !Map().Active(); }, 1.0f));
    EXPECT_FALSE(Shown(Screens().gameOver));
  }
}

// The menu's interstitial waits for the map to close and then for its delay; a Play within that
// delay leaves for the next run, and the ad is not shown over it.
TEST_F(ScreenFlow, PlayCancelsTheMenusInterstitialThatHasNotShownYet) {
  Remote().Set("AD_INTERSTITIAL_INTERVAL", "0");
  Remote().Set("AD_VID_TO_INT_INTERVAL", "0");
  Begin(3);
  ASSERT_TRUE(WaitForAds());
  for (bool playAgain : {false, true}) {
    SCOPED_TRACE(playAgain);
    const int before = Mediation().CallCount("ShowInterstitial interstitial-unit GAMEOVER");
    PlayToTheHud();
    game::GameplayController::OnGameOver.Raise();
    Screens().Menu();
    ASSERT_TRUE(StepUntil([&] { return Map().closeButton->ActiveSelf(); }, 5.0f));
    Map().Hide();
    Step(2);
    if (playAgain) Screens().Play();
    StepSeconds(game::Services::InterstitialDelay() + 1.0f);
    EXPECT_EQ(Mediation().CallCount("ShowInterstitial interstitial-unit GAMEOVER") - before, playAgain ? 0 : 1);
    if (!playAgain) {
      ASSERT_TRUE(StepUntil([&] { return !Mediation().InterstitialOnScreen(); }, 5.0f));
    }
  }
}

TEST_F(ScreenFlow, AnotherScenesScreenControllerRemovesItselfAndTheFirstKeepsItsState) {
  Begin(2);
  game::UserInterface* first = &Screens();
  game::Values::level.SetValue(3);
  Screens().LevelCompleted();
  Host().LoadScene("Menu");
  Step(2);
  EXPECT_EQ(&Screens(), first);
  EXPECT_EQ(engine::FindObjectsOfType<game::UserInterface>(true).size(), 1u);
  EXPECT_EQ(Screens().Diamonds(), 27);
  // Its subscriptions are the first one's: a completion still reaches it once.
  game::Values::level.SetValue(2);
  game::PlayerVehicleController::OnLevelCompleted.Raise();
  EXPECT_EQ(Screens().Diamonds(), 20);
}

TEST_F(ScreenFlow, APanelShownOverAButtonTakesItsTap) {
  Begin(3);
  PlayToTheHud();
  game::GameplayController::OnGameOver.Raise();
  StepSeconds(3.0f);
  Screens().popUp->Show("SORRY", "text", "OK", nullptr);
  StepSeconds(0.5f);
  TapAt("Menu");  // under the pop-up
  EXPECT_TRUE(Shown(Screens().gameOver));
  TapAt("PopUpOk");
  StepSeconds(0.5f);
  TapAt("Menu");
  EXPECT_FALSE(Shown(Screens().gameOver));
}

}  // namespace
