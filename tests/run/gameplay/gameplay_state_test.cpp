/*
 * Checks how `GameplayState` combines pausing and the high-speed boost in one engine time scale,
 * how the steering lock reaches the GUI, and what the end of a run stores, reports and shows. The
 * time-scale tests read the scale straight after each call, with no frame between, so the change
 * has to be immediate. Best scores live in the settings under the mode's name, which lets a test
 * plant an earlier best before the scene starts.
 */
#include <gtest/gtest.h>

#include "run/gameplay/run_fixture.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/gameplay/respawn_controller.hpp"
#include "src/screens/gui_controller.hpp"

namespace {

using run_testing::RunFixture;

class GameState : public RunFixture {
 protected:
  void Begin(game::GameMode mode = game::GameMode::OneWay) {
    StartRun(10, mode);
    Step();
  }
  static float Scale() { return engine::Time::TimeScale(); }
  static game::GuiController& Gui() { return *game::GuiController::Instance(); }
};

TEST_F(GameState, PauseStopsGameTimeAndResumeRestoresIt) {
  Begin();
  EXPECT_EQ(Scale(), 1.0f);
  State().PauseGame(true);
  EXPECT_EQ(Scale(), 0.0f);
  State().PauseGame(false);
  EXPECT_EQ(Scale(), 1.0f);
  Gui().PauseEvent.Raise(true);  // the board router's pause notification
  EXPECT_EQ(Scale(), 0.0f);
  Gui().PauseEvent.Raise(false);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(GameState, TheHighSpeedScaleAppliesOnceAndSurvivesPausesAndRespawns) {
  Begin();
  State().SetHighSpeedTimeScaleActive(true);
  State().SetHighSpeedTimeScaleActive(true);
  EXPECT_FLOAT_EQ(Scale(), 1.5f);  // not 2.25
  EXPECT_FLOAT_EQ(State().HighSpeedMultiplier(), 1.5f);
  State().PauseGame(true);
  EXPECT_EQ(Scale(), 0.0f);
  State().PauseGame(false);
  EXPECT_FLOAT_EQ(Scale(), 1.5f);  // the boost goes on after a pause

  game::RespawnController::Instance()->Respawn(true);
  EXPECT_FLOAT_EQ(Scale(), 1.5f);  // and after a respawn

  // Switching off twice must undo the boost once: 1.0, not 1.0 / 1.5, which is about 0.67.
  State().SetHighSpeedTimeScaleActive(false);
  State().SetHighSpeedTimeScaleActive(false);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FLOAT_EQ(State().HighSpeedMultiplier(), 1.0f);
}

// A boost switched on during a pause is remembered without being applied: the scale stays 0, and
// resuming gives 1.5 instead of 1.
TEST_F(GameState, SwitchingTheHighSpeedScaleWhilePausedKeepsThePause) {
  Begin();
  State().PauseGame(true);
  State().SetHighSpeedTimeScaleActive(true);
  EXPECT_EQ(Scale(), 0.0f);
  State().PauseGame(false);
  EXPECT_FLOAT_EQ(Scale(), 1.5f);
}

TEST_F(GameState, TheSteeringLockIsBroadcastAndTheBoardRouterFollowsIt) {
  Begin();
  std::vector<bool> seen;
  State().SteerStateChange.Add([&](bool locked) { seen.push_back(locked); });
  State().OnSteerStateChange(true);
  EXPECT_TRUE(Gui().lockSteeringButtons);
  // Returning to play releases the lock through the same event, which is why the list ends with a
  // false after the true.
  State().ReturnPlayingGameState();
  EXPECT_FALSE(Gui().lockSteeringButtons);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(GameState, TheEndOfARunSavesTheCoinsAndTheModesBestScoreAndServesTheResults) {
  engine::Settings::SetInt("my_coins", 40);
  // A best score for a mode that is not played, there to show that only the played mode's entry is
  // written.
  engine::Settings::SetInt("TwoWay", 7);
  Begin(game::GameMode::OneWay);
  Hold();
  StepSeconds(8.0f);
  // The 40 coins saved and these 5 make the 45 expected below, to which the granted coins are
  // added.
  game::CoinsManager::Instance()->coinsAmount += 5;
  // The expected score is taken before the run ends and rounded, because the best score is stored
  // as an integer.
  const int score = engine::Mathf::RoundToInt(Score().Score());
  ASSERT_GT(score, 0);
  // The board's statistics grant the run's driving coins on the way back to the menu.
  const int granted = Score().CoinsTotal() * game::PluginsBinding::Instance()->GetCoinsMultiplier();
  Run().GoToMenu();

  EXPECT_EQ(engine::Settings::GetInt("my_coins"), 45 + granted);
  EXPECT_EQ(engine::Settings::GetInt("OneWay"), score);
  EXPECT_EQ(engine::Settings::GetInt("TwoWay"), 7);  // another mode's best is left alone
  const game::PluginsBinding& bridge = *game::PluginsBinding::Instance();
  EXPECT_EQ(bridge.LeaderboardReportCount(), 1);
  EXPECT_EQ(bridge.LastLeaderboard(), game::LeaderboardType::OneWay);
  EXPECT_EQ(bridge.LastLeaderboardResult(), score);
  EXPECT_TRUE(log.Contains("SENT SCORE to leaderboard OneWay: " + std::to_string(score)));
  // The results are shown with game time stopped.
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(Gui().serveGameOverCount, 1);
  EXPECT_EQ(Gui().score, score);
  // After a new best this already holds the score just made; a run below the best leaves the old
  // one here, as the next test shows.
  EXPECT_EQ(Gui().prevBestScore, score);
  EXPECT_FALSE(Gui().raceComplete);
  EXPECT_EQ(Gui().actualBoard, game::GuiController::BoardType::GameOver);
  EXPECT_EQ(Gui().actualLevelAfterGameOver, 10);
}

TEST_F(GameState, AScoreNotAboveTheBestIsNeitherStoredNorReported) {
  // Far above what five seconds of driving can score, so the run cannot beat it.
  engine::Settings::SetInt("OneWay", 1000000);
  Begin();
  Hold();
  StepSeconds(5.0f);
  Run().GoToMenu();
  EXPECT_EQ(engine::Settings::GetInt("OneWay"), 1000000);
  EXPECT_EQ(game::PluginsBinding::Instance()->LeaderboardReportCount(), 0);
  EXPECT_EQ(Gui().prevBestScore, 1000000);
}

TEST_F(GameState, FreeRideStoresItsBestButReportsNothing) {
  Begin(game::GameMode::FreeRide);
  Hold();
  StepSeconds(5.0f);
  Run().GoToMenu();
  // No best was stored beforehand, so any positive value comes from this run.
  EXPECT_GT(engine::Settings::GetInt("FreeRide"), 0);
  EXPECT_EQ(game::PluginsBinding::Instance()->LeaderboardReportCount(), 0);
}

TEST_F(GameState, ACompletedDistanceRaceUnlocksTheNextLevelAndFinishesASecondLater) {
  Begin();
  Run().PlayerVehicleDrivenDistance();
  EXPECT_TRUE(State().isRaceComplete);
  // Level 10 was started, so the entry for 11 is written at once, before the results appear.
  EXPECT_EQ(engine::Settings::GetInt("LevelUnlocked_11"), 1);
  EXPECT_EQ(Gui().serveGameOverCount, 0);
  // The results follow after one second of game time; the extra 0.05 s allows for about three
  // frames of delay.
  StepSeconds(1.05f);
  EXPECT_EQ(Gui().serveGameOverCount, 1);
  EXPECT_TRUE(Gui().raceComplete);
}

}  // namespace
