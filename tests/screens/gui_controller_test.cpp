/*
 * Checks how GuiController moves between boards at the end of a run. ShowVideoBoard locks the
 * steering and pauses on the video board after a delay, or ends the run at once when the level
 * time is up. ServeGameOver stores the results, opens the game-over board and saves the wallet.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/loading_settings.hpp"
#include "support/scene_fixture.hpp"

namespace {

// The board router with the run's hub and game state beside it (no bike).
class BoardRouter : public testing_support::SceneFixture {
 protected:
  BoardRouter() {
    // These settings and listeners are static and outlive a test, so they are reset before any
    // component can read them.
    game::Conf::ResetToDefaults();
    game::LoadingSettings::ResetToDefaults();
    game::GameplayController::OnGameOver.Clear();
    engine::GameObject* gui = engine::GameObject::Create("GuiController");
    gui_ = gui->AddComponent<game::GuiController>();
    wallet_ = gui->AddComponent<game::CoinsManager>();
    gui->AddComponent<game::PluginsBinding>();
    engine::GameObject* run = engine::GameObject::Create("Gameplay");
    run_ = run->AddComponent<game::GameplayController>();
    run->AddComponent<game::GameplayState>();
    game::GameplayController::OnGameOver.Add([this] { ++gameOvers_; });
    Step();
  }
  ~BoardRouter() override {
    Host().Quit();
    game::PluginsBinding::ResetForTests();
    // The listener added in the constructor captures this fixture, so it must be gone before the
    // fixture is.
    game::GameplayController::OnGameOver.Clear();
  }
  game::GameplayController* run_ = nullptr;
  game::GuiController* gui_ = nullptr;
  game::CoinsManager* wallet_ = nullptr;
  int gameOvers_ = 0;
};

TEST_F(BoardRouter, TheVideoBoardComesAfterOneAndAHalfSecondsAndPauses) {
  bool paused = false;
  gui_->PauseEvent.Add([&](bool value) { paused = value; });
  gui_->ShowVideoBoard();
  EXPECT_TRUE(gui_->lockSteeringButtons);
  // At 60 frames a second, 85 frames are about 1.42 seconds and 95 about 1.58, one on each side of
  // the delay.
  Step(85);
  EXPECT_FALSE(paused);
  Step(10);
  EXPECT_TRUE(paused);
  EXPECT_EQ(gui_->actualBoard, game::GuiController::BoardType::VideoAds);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(gameOvers_, 0);
}

TEST_F(BoardRouter, OnceTheLevelTimeHasRunOutTheVideoBoardComesAtOnce) {
  run_->isEndOfTime = true;
  game::PluginsBinding::gameOverProtectionInterval = 0;  // the bridge offers no continue
  gui_->ShowVideoBoard();
  // No frame is stepped, so the game over must be raised inside the call itself.
  EXPECT_EQ(gameOvers_, 1);
  EXPECT_NE(gui_->actualBoard, game::GuiController::BoardType::VideoAds);
}

TEST_F(BoardRouter, ServingTheResultsKeepsTheBestAndSavesTheWallet) {
  wallet_->coinsAmount = 77;
  game::LoadingSettings::numberLevel = 4;
  // The score of 120 lies below the best of 300, and both must be kept as passed.
  gui_->ServeGameOver(120, 300, true, 55);
  EXPECT_TRUE(gui_->gameOver);
  EXPECT_EQ(gui_->score, 120);
  EXPECT_EQ(gui_->prevBestScore, 300);
  EXPECT_TRUE(gui_->raceComplete);
  EXPECT_EQ(gui_->actualLevelAfterGameOver, 4);
  EXPECT_EQ(gui_->actualBoard, game::GuiController::BoardType::GameOver);
  EXPECT_EQ(engine::Settings::GetInt("my_coins"), 77);
}

}  // namespace
