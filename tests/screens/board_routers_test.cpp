#include <gtest/gtest.h>

#include <vector>

#include "boards_fixture.hpp"
#include "src/screens/boards/gop_controller.hpp"
#include "src/screens/scrollers/scroller.hpp"

namespace {

using B = game::GuiController::BoardType;
using M = game::MainMenu::BoardType;
using State = game::IconsManager::AppState;

// The game router with its twelve boards, the bridge, the icons and a camera switcher that
// shows the garage on the vehicle board.
class GameRouter : public boards_testing::BoardsFixture {
 protected:
  GameRouter() {
    Services();
    engine::GameObject* object = engine::GameObject::Create("GuiController");
    gui = object->AddComponent<game::GuiController>();
    AddBoards(*gui, game::kGameBoardCount);
    auto* switcher = engine::GameObject::Create("CameraSwitcher")->AddComponent<game::CameraSwitcher>();
    switcher->appStatesStruct = {{B::ChooseVehicle, true}};
    switcher->garageAmbientLight = kGarageLight;
    engine::GameObject* run = engine::GameObject::Create("Gameplay");
    run_ = run->AddComponent<game::GameplayController>();
    run->AddComponent<game::GameplayState>();
    game::GameplayController::OnGameOver.Add([this] { ++gameOvers; });
    Step();
  }
  [[nodiscard]] bool Garage() {
    return Host().GetModule<engine::RenderSettings>().ambientLight == kGarageLight;
  }
  [[nodiscard]] bool BoardShown(B board) const { return gui->boards[static_cast<std::size_t>(board)]->boardActive; }

  static constexpr engine::Color kGarageLight{0.5f, 0.1f, 0.1f, 1.0f};
  game::GuiController* gui = nullptr;
  game::GameplayController* run_ = nullptr;
  int gameOvers = 0;
};

TEST_F(GameRouter, TheBannerMaskCoversBoardsZeroToEleven) {
  for (int value = 0; value <= 13; ++value) {
    SCOPED_TRACE(value);
    EXPECT_EQ(game::GuiController::BannerShown(static_cast<B>(value)), value <= 11 && ((0x9f1 >> value) & 1) != 0);
  }
  for (int value = 0; value <= 10; ++value) {
    SCOPED_TRACE(value);
    EXPECT_EQ(game::MainMenu::BannerShown(static_cast<M>(value)), value <= 9 && ((0x273 >> value) & 1) != 0);
  }
}

TEST_F(GameRouter, TheStackBannerIconsAndCameraFollowEachStep) {
  struct Row {
    const char* step;
    bool back;  // SwitchPreviousBoard, else SwitchBoard(board)
    B board;
    std::vector<B> stack;
    B up;
    State icons;
    bool garage;
  };
  const Row rows[] = {
      {"back on an empty stack", true, B::Gameplay, {}, B::Gameplay, State::NoIcons, false},
      {"shop", false, B::ShopCoins, {B::ShopCoins}, B::ShopCoins, State::Menu, false},
      {"vehicle", false, B::ChooseVehicle, {B::ShopCoins, B::ChooseVehicle}, B::ChooseVehicle, State::Menu, true},
      {"shop again unwinds", false, B::ShopCoins, {B::ShopCoins}, B::ShopCoins, State::Menu, false},
      {"the same board again", false, B::ShopCoins, {B::ShopCoins}, B::ShopCoins, State::Menu, false},
      {"pause", false, B::Pause, {B::ShopCoins, B::Pause}, B::Pause, State::Settings, false},
      {"back to the shop", true, B::Gameplay, {B::ShopCoins}, B::ShopCoins, State::Menu, false},
      {"back from the only board", true, B::Gameplay, {}, B::Gameplay, State::NoIcons, false},
      {"game over", false, B::GameOver, {B::GameOver}, B::GameOver, State::EndScreen, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    if (row.back) gui->SwitchPreviousBoard();
    else gui->SwitchBoard(row.board);
    EXPECT_EQ(gui->boardsStack, row.stack);
    EXPECT_EQ(gui->actualBoard, row.up);
    EXPECT_EQ(icons->state, row.icons);
    EXPECT_EQ(Garage(), row.garage);
    if (row.up != B::Gameplay) {
      EXPECT_TRUE(BoardShown(row.up));
    }
  }
  EXPECT_FALSE(BoardShown(B::ChooseVehicle));  // hidden by the return to the shop
  // Every switch shows or hides the banner by the mask (only the pause board shows it); the back
  // on an empty stack made no call.
  EXPECT_EQ(bridge->Calls("ShowBanner"), 1);
  EXPECT_EQ(bridge->Calls("HideBanner"), 7);
}

TEST_F(GameRouter, CommandRowsActOnTheRouterState) {
  bool paused = false;
  gui->PauseEvent.Add([&](bool value) { paused = value; });
  // "Pause" is ignored while the run's input is locked.
  gui->lockSteeringButtons = true;
  gui->ButtonAction(Button("Pause"));
  EXPECT_EQ(gui->actualBoard, B::Gameplay);
  gui->lockSteeringButtons = false;
  gui->ButtonAction(Button("Pause"));
  EXPECT_TRUE(paused);
  EXPECT_EQ(gui->actualBoard, B::Pause);
  // "Back" on the pause board resumes before the board goes.
  bool resumedWhilePauseUp = false;
  gui->PauseEvent.Add([&](bool value) { resumedWhilePauseUp = !value && gui->actualBoard == B::Pause; });
  gui->ButtonAction(Button("Back"));
  EXPECT_TRUE(resumedWhilePauseUp);
  EXPECT_EQ(gui->actualBoard, B::Gameplay);
  // "Back" on the continue offer ends the run and leaves the offer up and on the stack.
  gui->SwitchBoard(B::VideoAds);
  gui->ButtonAction(Button("Back"));
  EXPECT_EQ(gameOvers, 1);
  EXPECT_EQ(gui->actualBoard, B::VideoAds);
  EXPECT_EQ(gui->boardsStack, (std::vector<B>{B::VideoAds}));
  // Null and unknown buttons do nothing; store rows reach the bridge.
  gui->ButtonAction(nullptr);
  gui->ButtonAction(Button("NoSuchButton"));
  gui->ButtonAction(Button("CoinsPack4"));
  gui->ButtonAction(Button("ContinueGame"));
  EXPECT_EQ(bridge->PurchaseRequests(),
            (std::vector<game::PluginsBinding::ProductType>{game::PluginsBinding::ProductType::BigCoinsPack}));
  EXPECT_TRUE(log.Contains("[PurchaseProduct]: BigCoinsPack"));
  EXPECT_EQ(wallet->coinsAmount, 0);  // nothing credited without a store
  EXPECT_TRUE(log.Contains("[ShowVideo]: GAMEOVER"));
  EXPECT_EQ(gui->actualBoard, B::VideoAds);
}

TEST_F(GameRouter, MainMenuStoresTheCoinsOnlyBeforeTheResultsWereServed) {
  wallet->coinsAmount = 40;
  gui->ButtonAction(Button("MainMenu"));
  EXPECT_EQ(engine::Settings::GetInt("my_coins", -1), 40);
  EXPECT_TRUE(game::LoadingSettings::animateOnStart);
  EXPECT_EQ(game::LoadingSettings::gameScene, game::SceneType::Menu);
  gui->ServeGameOver(100, 50, false, 30);
  wallet->coinsAmount = 90;
  gui->ButtonAction(Button("MainMenu"));
  EXPECT_EQ(engine::Settings::GetInt("my_coins", -1), 40);
}

// The continue offer after the last crash: the bridge's rules, each asked only while the earlier
// ones allow the offer.
TEST_F(GameRouter, TheVideoBoardDecisionFollowsTheBridgeRules) {
  struct Row {
    const char* name;
    bool endOfTime;
    int interval;     // 0: the interval rule refuses
    int viewsBefore;  // views counted before
    bool offer;
    int viewsAfter;
  };
  const Row rows[] = {
      {"crash, all allow", false, 1, 0, true, 1},
      {"time out, all allow", true, 1, 0, true, 1},
      {"interval refuses: no view counted", false, 0, 0, false, 0},
      {"the fourth view", false, 1, 3, false, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game::PluginsBinding::gameOverProtectionInterval = row.interval;
    bridge->currentGameOverProtectionViews = row.viewsBefore;
    gui->SwitchBoard(B::Gameplay);
    gui->boardsStack.clear();
    run_->isEndOfTime = row.endOfTime;
    gameOvers = 0;
    gui->ShowVideoBoard();
    if (!row.endOfTime) {
      Step(80);  // 1.33 s: not yet
      EXPECT_EQ(gui->actualBoard, B::Gameplay);
      EXPECT_EQ(gameOvers, 0);
      Step(15);
    }
    EXPECT_EQ(gui->actualBoard == B::VideoAds, row.offer);
    EXPECT_EQ(gameOvers, row.offer ? 0 : 1);
    EXPECT_EQ(bridge->currentGameOverProtectionViews, row.viewsAfter);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);  // paused either way
    engine::Time::SetTimeScale(1.0f);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GOPController not found!"));
}

TEST_F(GameRouter, TheOfferShowsTheCaptionOfItsCause) {
  auto* captions = engine::GameObject::Create("Captions")->AddComponent<game::GOPController>();
  captions->crashObject = engine::GameObject::Create("Crash");
  captions->timeObject = engine::GameObject::Create("Time");
  run_->isEndOfTime = true;
  gui->ShowVideoBoard();
  EXPECT_TRUE(captions->timeObject->ActiveSelf());
  EXPECT_FALSE(captions->crashObject->ActiveSelf());
}

// The count-up of a completed run: 45 frames, then one step per frame for each picked coin and
// one more, with the coin sound on steps 1, 9, 17, ...
TEST_F(GameRouter, ScoreAnimationStepsOncePerCoinAfterFortyFiveFrames) {
  struct Row {
    int coins;
    int sounds;
  };
  for (const Row row : {Row{0, 1}, Row{17, 3}}) {
    SCOPED_TRACE(row.coins);
    wallet->coinsAmountInGame = row.coins;
    const int before = sound->PlayedCount(game::SoundController::SoundType::TakeAmmo);
    gui->ServeGameOver(10, 0, true, 5);
    Step(44);
    EXPECT_EQ(sound->PlayedCount(game::SoundController::SoundType::TakeAmmo), before);
    Step(1);
    EXPECT_EQ(sound->PlayedCount(game::SoundController::SoundType::TakeAmmo), before + 1);
    Step(row.coins + 5);
    EXPECT_EQ(sound->PlayedCount(game::SoundController::SoundType::TakeAmmo), before + row.sounds);
    EXPECT_FALSE(gui->IsRoutineRunning("ScoreAnimation"));
  }
  // A run that was not completed starts no count-up.
  gui->ServeGameOver(10, 0, false, 5);
  EXPECT_FALSE(gui->IsRoutineRunning("ScoreAnimation"));
  EXPECT_EQ(gui->actualBoard, B::GameOver);
}

// The menu router: the main buttons are the bottom screen; going back to them asks for the ad.
class MenuRouter : public boards_testing::BoardsFixture {
 protected:
  MenuRouter() {
    Services();
    menu = engine::GameObject::Create("MainMenu")->AddComponent<game::MainMenu>();
    AddBoards(*menu, game::kMenuBoardCount);
    Step();
  }
  game::MainMenu* menu = nullptr;
};

TEST_F(MenuRouter, BackGoesDownTheStackToTheMainButtons) {
  menu->SwitchPreviousBoard();  // empty: nothing
  EXPECT_EQ(bridge->Calls("ShowMainMenuAd"), 0);
  menu->ButtonAction(Button("Play"));
  menu->ButtonAction(Button("StartGame"));
  menu->ButtonAction(Button("ModeTwoWay"));
  EXPECT_EQ(menu->boardsStack, (std::vector<M>{M::ChooseVehicle, M::ChooseMode, M::ChooseTrack}));
  EXPECT_EQ(game::LoadingSettings::gameMode, game::GameMode::TwoWay);
  EXPECT_EQ(icons->state, State::Menu);
  menu->SwitchBoard(M::ChooseVehicle);
  EXPECT_EQ(menu->boardsStack, (std::vector<M>{M::ChooseVehicle}));
  menu->ButtonAction(Button("Back"));
  EXPECT_EQ(menu->actualBoard, M::MainButtons);
  EXPECT_EQ(icons->state, State::MainButtons);
  EXPECT_EQ(bridge->Calls("ShowMainMenuAd"), 1);
  menu->ButtonAction(Button("Deluxe"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Deluxe"));
  EXPECT_EQ(bridge->Calls("ShowMoreGames"), 1);
  EXPECT_EQ(engine::Settings::GetInt("LoadingAnimation", -1), 0);
}

}  // namespace
