/*
 * Turns button presses and events of the run into changes of the board on screen. A released
 * button reaches ButtonAction, which offers its name to one group of rows after another until one
 * claims it. SwitchBoard and SwitchPreviousBoard move the banner, the sliding boards, the stack
 * and actualBoard together and then tell the listeners. Pausing is separate from switching, so a
 * path that leaves a paused board for the race has to lift the pause itself.
 */
#include "src/screens/gui_controller.hpp"

#include <algorithm>

#include "engine/physics/collider.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/gameplay/respawn_controller.hpp"
#include "src/run/presentation/camera_switcher.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/boards/board_stack.hpp"
#include "src/screens/boards/choose_level.hpp"
#include "src/screens/boards/economy_commands.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/screens/boards/gop_controller.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/boards/router_parts.hpp"
#include "src/screens/boards/shared_commands.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/remote/icons_manager.hpp"
#include "src/screens/remote/type_iap.hpp"
#include "src/screens/scrollers/scroller.hpp"
#include "src/screens/scrollers/scroller_horizontal.hpp"
#include "src/screens/widgets/horizontal_slider.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<GuiController> GuiController::instance_;

namespace {
// Counted in frames, not seconds: at 60 frames per second the wait is 0.75 s, at 30 it is 1.5 s.
constexpr int kScoreAnimationFrames = 45;
constexpr int kSoundEverySteps = 8;
}  // namespace

GuiController* GuiController::Instance() { return CachedInstance(instance_); }

// The two message names must stay equal to the strings that ShowVideoBoard and
// HideVideoBoardAndRespawn pass to Invoke.
void GuiController::Awake() {
  RegisterMessage("ShowVideoBoardInvoked", [this](std::string_view) { ShowVideoBoardInvoked(); });
  RegisterMessage("WaitAndRespawn", [this](std::string_view) { WaitAndRespawn(); });
  // Buttons are hooked up as they announce themselves and unhooked when they leave, so the router
  // keeps no list of them.
  if (TouchObserver* touches = TouchObserver::Instance()) {
    touches->RegisteredButtonEvent.Add(this, [this](ButtonObserver& button) { AddButton(button); });
    touches->UnregisteredButtonEvent.Add(this, [this](ButtonObserver& button) { RemoveButton(button); });
  }
  if (ScrollerHorizontal* slider = ScrollerHorizontal::Instance())
    slider->eventIgnoreButtonsEvent.Add(this, [this](bool ignore) { HandleIgnoreButtonsEvent(ignore); });
  actualBoard = BoardType::Gameplay;
}

// Keeps lockSteeringButtons in step with the run's steering lock; the Pause row reads that flag.
void GuiController::Start() {
  if (GameplayState* state = GameplayState::Instance())
    state->SteerStateChange.Add(this, [this](bool locked) { ChangeSteeringState(locked); });
}

// The enum value is the index into boards. Callers test the result for null before using it.
MenuBoardSliding* GuiController::Board(BoardType board) const { return RouterParts::BoardAt(boards, static_cast<int>(board)); }

// 0x9f1 has bits 0, 4 to 8 and 11 set, so the board with value 4 shows the banner and the one with
// value 1 does not.
bool GuiController::BannerShown(BoardType board) { return BannerBit(kBannerMask, static_cast<int>(board), kGameBoardCount); }

void GuiController::UpdateBanner(BoardType board) { RouterParts::SetBanner(BannerShown(board)); }

// Has to run after actualBoard is assigned, because the icons, the cameras and the event are all
// handed that field.
void GuiController::TellBoardChanged() {
  ++boardSwitches;
  if (IconsManager* icons = IconsManager::Instance()) icons->SetAppState(actualBoard);
  if (CameraSwitcher* cameras = CameraSwitcher::Instance()) cameras->SetAppState(actualBoard);
  BoardSwitched.Raise(actualBoard);
}

// Switching to the board that is already up hides it, shows it again and still counts as a switch.
void GuiController::SwitchBoard(BoardType board) {
  UpdateBanner(board);
  // The run has no sliding board, so nothing is hidden when leaving it and nothing is shown when
  // returning to it.
  if (actualBoard != BoardType::Gameplay)
    if (MenuBoardSliding* up = Board(actualBoard)) up->HideDiscrete();
  if (board != BoardType::Gameplay)
    if (MenuBoardSliding* next = Board(board)) next->ShowBoard();
  // A board already on the stack is not pushed a second time; otherwise going back would pass
  // through it twice.
  if (StackHolds(boardsStack, board)) ReorganiseStack(board);
  else boardsStack.push_back(board);
  actualBoard = board;
  TellBoardChanged();
}

// Goes one board back. With two boards stacked, the lower one comes up; with one, the stack
// empties and the run is next. An empty stack returns before anything changes, so listeners hear
// nothing.
void GuiController::SwitchPreviousBoard() {
  if (boardsStack.empty()) return;
  const BoardType left = boardsStack.back();
  boardsStack.pop_back();
  const BoardType next = boardsStack.empty() ? BoardType::Gameplay : boardsStack.back();
  UpdateBanner(next);
  if (left != BoardType::Gameplay)
    if (MenuBoardSliding* board = Board(left)) board->HideDiscrete();
  if (next != BoardType::Gameplay)
    if (MenuBoardSliding* board = Board(next)) board->ShowBoard();
  actualBoard = next;
  TellBoardChanged();
}

void GuiController::ReorganiseStack(BoardType topBoard) { UnwindStackTo(boardsStack, topBoard, tmpBoard); }

// The mode and the garage choice are written before the switch, so the record is complete by the
// time the track board opens.
void GuiController::SetLoadGame(GameMode gameMode) {
  LoadingSettings::gameMode = gameMode;
  WriteGarageChoice();
  SwitchBoard(BoardType::ChooseTrack);
}

void GuiController::BuyGameOverProtection() {
  CoinsShop* shop = CoinsShop::Instance();
  // A refused purchase returns here, before the pause, the time or the steering has been touched.
  if (!shop || !shop->BuyCrashProtection()) return;
  SwitchBoard(BoardType::Gameplay);
  OnPauseEvent(false);
  if (GameplayController* run = GameplayController::Instance()) run->AdditionalTime();
  if (RespawnController* respawn = RespawnController::Instance()) respawn->Respawn(true);
  // Releases the steering lock that ShowVideoBoard took; without this the bike would come back
  // with its steering still locked.
  if (GameplayState* state = GameplayState::Instance()) state->OnSteerStateChange(false);
}

void GuiController::ShowVideoBoard() {
  // The lock comes first so that the player cannot steer during the delay before the offer.
  if (GameplayState* state = GameplayState::Instance()) state->OnSteerStateChange(true);
  const GameplayController* run = GameplayController::Instance();
  if (run && run->isEndOfTime) {
    ShowVideoBoardInvoked();
    return;
  }
  Invoke("ShowVideoBoardInvoked", 1.5f);
}

// The bridge's rules are asked in order and only while the earlier ones allow the offer; the
// last one counts the view.
void GuiController::ShowVideoBoardInvoked() {
  // Paused before the decision, so the results and the offer both open over a halted run.
  OnPauseEvent(true);
  PluginsBinding* bridge = PluginsBinding::Instance();
  // Keep the order of the conditions: moving the last call forward would count a view for an offer
  // that an earlier rule refuses. Without a bridge there is no offer and the run ends.
  const bool offer = bridge && !bridge->IsInReview() && bridge->CanShowGameOverProtection() &&
                     bridge->MaxGameOverProtectionViewsAchieved();
  GameplayController* run = GameplayController::Instance();
  if (!offer) {
    if (run) run->GameOver();
    return;
  }
  // Tells the caption whether time ran out before the board opens, so it does not slide in with
  // the previous reason.
  if (GOPController* caption = GOPController::Instance()) caption->SetBoard(run && run->isEndOfTime);
  SwitchBoard(BoardType::VideoAds);
}

void GuiController::HideVideoBoardAndRespawn() {
  protectionIsUsed = true;
  // The pause is lifted before Invoke because the delay runs on game time.
  OnPauseEvent(false);
  SwitchBoard(BoardType::Gameplay);
  Invoke("WaitAndRespawn", 1.0f);
}

void GuiController::WaitAndRespawn() {
  if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->HideBanner();
  if (RespawnController* respawn = RespawnController::Instance()) respawn->Respawn(true);
}

// Records the result, saves the coins and opens the results board last, so the fields are filled
// in when the board appears.
void GuiController::ServeGameOver(int scoreValue, int previousBest, bool isRaceComplete, int) {
  // Also tells the MainMenu row that the coins of this run are saved here, so it does not save
  // them again.
  gameOver = true;
  ++serveGameOverCount;
  raceComplete = isRaceComplete;
  if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->ShowAdAfterGameplay();
  score = scoreValue;
  // Includes the run just finished: a score of 1200 against an earlier best of 900 stores 1200.
  prevBestScore = std::max(scoreValue, previousBest);
  if (isRaceComplete) {
    // Stops a count still in progress, so a second call does not leave two of them playing sounds
    // at once.
    StopRoutine("ScoreAnimation");
    StartRoutine("ScoreAnimation", ScoreAnimation());
  }
  if (CoinsManager* wallet = CoinsManager::Instance()) wallet->SaveMyCoins();
  // Kept as a copy because the NextLevel and Vehicle rows count from the level just played.
  actualLevelAfterGameOver = LoadingSettings::numberLevel;
  SwitchBoard(BoardType::GameOver);
}

// Waits 45 frames, then makes one step per frame for each coin picked in the run and one more,
// with the coin sound on every eighth step from the first.
engine::Routine GuiController::ScoreAnimation() {
  for (int i = 0; i < kScoreAnimationFrames; ++i) co_await engine::EndOfFrame{};
  const CoinsManager* wallet = CoinsManager::Instance();
  // Without a wallet the amount is -1 and the loop makes no step. Zero coins give one step with
  // one sound; 16 coins give 17 steps with sounds at 0, 8 and 16.
  const int amount = wallet ? wallet->coinsAmountInGame : -1;
  for (int i = 0; i <= amount; ++i) {
    if (i % kSoundEverySteps == 0)
      if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundController::SoundType::TakeAmmo);
    co_await engine::EndOfFrame{};
  }
}

// A press only makes the click sound; the command runs on release. RemoveButton must name the same
// two handlers to undo this.
void GuiController::AddButton(ButtonObserver& button) {
  button.TouchDown.Add(this, &GuiController::HandleButtonTouchDown);
  button.TouchUp.Add(this, &GuiController::HandleButtonTouchUp);
}

void GuiController::RemoveButton(ButtonObserver& button) {
  button.TouchDown.Remove(this, &GuiController::HandleButtonTouchDown);
  button.TouchUp.Remove(this, &GuiController::HandleButtonTouchUp);
}

void GuiController::HandleButtonTouchDown(engine::Collider* source) {
  if (source) {
    // The driving controls are pressed throughout the race, so they make no click. A null source
    // still does.
    const std::string& name = source->GetGameObject().Name();
    if (name == "Acceleration" || name == "Break") return;
  }
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundController::SoundType::Button);
}

void GuiController::ButtonAction(engine::Collider* button) {
  if (!button) return;
  // Copied rather than referenced, so the name stays valid whatever a row does to the button's
  // object or the scene.
  const std::string name = button->GetGameObject().Name();
  if (RunCommand(name, *button)) return;
  if (RunEconomyCommand(name, [this] { LoadGameScene(); })) return;
  // The last group's answer is not needed: a name that nobody claims simply has no effect.
  RunSharedBoardCommand(name);
}

void GuiController::LoadGameScene() { LoadChosenGameScene(); }

bool GuiController::RunCommand(std::string_view name, engine::Collider& button) {
  // Claimed without doing anything, so the driving controls do not fall through to the later rows.
  if (name == "Acceleration" || name == "Break") return true;
  if (name == "Back") {
    // What Back does depends on the board that is up; only the pause board needs the pause lifted
    // before it closes.
    if (actualBoard == BoardType::Pause) {
      OnPauseEvent(false);
      SwitchPreviousBoard();
    } else if (actualBoard == BoardType::VideoAds) {
      // Declining the offer ends the run; the board stays up under the results.
      if (GameplayController* run = GameplayController::Instance()) run->GameOver();
    } else {
      SwitchPreviousBoard();
    }
    return true;
  }
  if (name == "BackFromShop" || name == "BackFromCar") {
    SwitchPreviousBoard();
    return true;
  }
  if (name == "BackToMain") {
    if (Scroller* carousel = Scroller::Instance()) carousel->scrollerEnabled = false;
    SwitchPreviousBoard();
    return true;
  }
  if (name == "BackFromTraffic") {
    RouterParts::StoreTrafficFlow(trafficFlowSlider.Get(), false);
    SwitchPreviousBoard();
    return true;
  }
  if (name == "BackNoContent") {
    // Hides this board directly, leaving the stack and actualBoard as they are, so the board
    // underneath remains the current one.
    if (MenuBoardSliding* board = Board(BoardType::NoContent)) board->HideDiscrete();
    if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->WaitForCloseContent();
    return true;
  }
  if (name == "ContinueGame") {
    const GameplayController* run = GameplayController::Instance();
    // Only asks for the video and switches no board here. A missing run counts as GAMEOVER.
    if (PluginsBinding* bridge = PluginsBinding::Instance())
      bridge->ShowVideo(run && run->isEndOfTime ? PluginsBinding::VideoVariant::ENDOFTIME
                                                 : PluginsBinding::VideoVariant::GAMEOVER);
    return true;
  }
  if (name == "DoubleYourRewards") {
    if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->ShowVideo(PluginsBinding::VideoVariant::DOUBLEREWARDS);
    // The pressed button is switched off, so the reward cannot be requested again from it while it
    // stays inactive.
    button.GetGameObject().SetActive(false);
    return true;
  }
  if (name == "Deluxe") {
    if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->ShowMoreGames();
    return true;
  }
  return RunStoreCommand(name) || RunLevelCommand(name, button);
}

// The rows that open boards or change the run's state.
bool GuiController::RunStoreCommand(std::string_view name) {
  if (name == "CoinsFreePack") SwitchBoard(BoardType::FreeCoins);
  else if (name == "Garage") SwitchBoard(BoardType::ChooseVehicle);
  else if (name == "ShopCoins" || name == "GetSomeCoinsYesButton") SwitchBoard(BoardType::ShopCoins);
  else if (name == "StartGame") SwitchBoard(BoardType::ChooseMode);
  else if (name == "GetSomeCoinsNoButton") {
    // Declining coins puts back the run's own time scale and frees the steering before the
    // previous board returns.
    engine::Time::SetTimeScale(GameplayState::gameTimeScale);
    if (GameplayState* state = GameplayState::Instance()) state->OnSteerStateChange(false);
    SwitchPreviousBoard();
  } else if (name == "Pause") {
    // A press during the steering lock is swallowed: returning true stops the search for other
    // rows.
    if (lockSteeringButtons) return true;
    OnPauseEvent(true);
    SwitchBoard(BoardType::Pause);
  } else if (name == "Music") {
    if (SoundController* sound = SoundController::Instance()) sound->SwitchMusic(true);
  } else {
    return false;
  }
  return true;
}

// The mode, track and level rows.
bool GuiController::RunLevelCommand(std::string_view name, engine::Collider& button) {
  if (name == "ModeOneWay") SetLoadGame(GameMode::OneWay);
  else if (name == "ModeTwoWay") SetLoadGame(GameMode::TwoWay);
  else if (name == "ModeTimeTrial") SetLoadGame(GameMode::TimeTrial);
  else if (name == "ModeFreeRide") {
    // Free ride takes two presses: this row opens its settings, and ModeFreeRideSet stores the
    // slider and goes on to the track choice.
    RouterParts::LoadTrafficFlow(trafficFlowSlider.Get());
    SwitchBoard(BoardType::FreeRideConfiguration);
  } else if (name == "ModeFreeRideSet") {
    RouterParts::StoreTrafficFlow(trafficFlowSlider.Get(), true);
    SetLoadGame(GameMode::FreeRide);
  } else if (name == "NextLevel") {
    // After level 4 this asks for level 5.
    if (ChooseLevel* chooser = ChooseLevel::ins.Get()) chooser->LevelChoosed(actualLevelAfterGameOver + 1);
  } else if (name == "Vehicle") {
    // A button without this component is claimed but does nothing.
    if (!button.GetGameObject().GetComponent<TypeIAP>()) return true;
    // After level 4 this picks level 5 if it is unlocked, otherwise level 4 again.
    if (ChooseLevel* chooser = ChooseLevel::ins.Get())
      chooser->LevelChoosed(ChooseLevel::IsUnlocked(actualLevelAfterGameOver + 1) ? actualLevelAfterGameOver + 1
                                                                                 : actualLevelAfterGameOver);
  } else if (name == "MainMenu") {
    if (!gameOver)
      if (CoinsManager* wallet = CoinsManager::Instance()) wallet->SaveMyCoins();
    // Both settings must be written before the load, which follows the record; PlayAgain loads
    // with the record unchanged.
    LoadingSettings::animateOnStart = true;
    LoadingSettings::gameScene = SceneType::Menu;
    LoadGameScene();
  } else if (name == "PlayAgain") {
    LoadGameScene();
  } else if (name == "BuyGameOverProtection") {
    BuyGameOverProtection();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
