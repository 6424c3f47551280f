/*
 * Drives the menu scene by turning button names into board changes, mode choices and calls to
 * other systems. Awake subscribes to button registration, each button added then reports its
 * touches here, and a release tries the menu's own commands, the economy ones and the shared ones
 * until one accepts the name. Board changes keep the stack, actualBoard, the banner and the promo
 * icons in step. Choosing a mode fills LoadingSettings and opens the track board, from which a
 * scene is loaded.
 */
#include "src/screens/boards/main_menu.hpp"

#include "engine/physics/collider.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/boards/board_stack.hpp"
#include "src/screens/boards/economy_commands.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/boards/router_parts.hpp"
#include "src/screens/boards/shared_commands.hpp"
#include "src/screens/loading_animation.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/remote/icons_manager.hpp"
#include "src/screens/scrollers/scroller_horizontal.hpp"
#include "src/screens/widgets/horizontal_slider.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<MainMenu> MainMenu::instance_;

MainMenu* MainMenu::Instance() { return CachedInstance(instance_); }

void MainMenu::Awake() {
  engine::Time::SetTimeScale(GameplayState::gameTimeScale);
  if (TouchObserver* touches = TouchObserver::Instance()) {
    touches->RegisteredButtonEvent.Add(this, [this](ButtonObserver& button) { AddButton(button); });
    touches->UnregisteredButtonEvent.Add(this, [this](ButtonObserver& button) { RemoveButton(button); });
  }
  if (ScrollerHorizontal* slider = ScrollerHorizontal::Instance())
    slider->eventIgnoreButtonsEvent.Add(this, [this](bool ignore) { HandleIgnoreButtonsEvent(ignore); });
  actualBoard = BoardType::MainButtons;
  engine::Settings::SetInt(LoadingAnimation::kAnimationKey, useLoadingAnimation ? 1 : 0);
}

void MainMenu::Start() {
  if (LoadingSettings::animateOnStart) {
    if (LoadingAnimation* cover = LoadingAnimation::Instance()) cover->ShowAndHideBlack();
    // The request is used up even when there is no cover to animate, so a later menu start stays
    // plain unless the flag is set again.
    LoadingSettings::animateOnStart = false;
  }
  if (SoundController* sound = SoundController::Instance()) sound->PlayMusic(false);
}

MenuBoardSliding* MainMenu::Board(BoardType board) const { return RouterParts::BoardAt(menuBoards, static_cast<int>(board)); }

// With bit n standing for board value n, 0x273 has bits 0, 1, 4, 5, 6 and 9 set: the vehicle, coin
// shop, mode and track boards go without a banner.
bool MainMenu::BannerShown(BoardType board) { return BannerBit(kBannerMask, static_cast<int>(board), kMenuBoardCount); }

void MainMenu::UpdateBanner(BoardType board) { RouterParts::SetBanner(BannerShown(board)); }

void MainMenu::TellIcons() {
  if (IconsManager* icons = IconsManager::Instance()) icons->SetAppState(actualBoard);
}

void MainMenu::SwitchBoard(BoardType board) {
  UpdateBanner(board);
  // Hiding comes before showing, so switching to the board that is already up parks it and slides
  // it in again; the reverse order would leave it hidden.
  if (MenuBoardSliding* up = Board(actualBoard)) up->HideDiscrete();
  if (MenuBoardSliding* next = Board(board)) next->ShowBoard();
  // A board already on the stack is not pushed a second time. From the main buttons, "Play" and
  // then "StartGame" leave ChooseVehicle, ChooseMode on the stack.
  if (StackHolds(boardsStack, board)) ReorganiseStack(board);
  else boardsStack.push_back(board);
  actualBoard = board;
  TellIcons();
}

void MainMenu::SwitchPreviousBoard() {
  // On the main buttons the stack is empty, so going back changes nothing and asks for no ad.
  if (boardsStack.empty()) return;
  const BoardType left = boardsStack.back();
  boardsStack.pop_back();
  // With ChooseVehicle, ChooseMode on the stack, the first step back shows ChooseVehicle; the
  // second empties the stack and falls back to the main buttons.
  const BoardType next = boardsStack.empty() ? BoardType::MainButtons : boardsStack.back();
  UpdateBanner(next);
  if (MenuBoardSliding* board = Board(left)) board->HideDiscrete();
  if (MenuBoardSliding* board = Board(next)) board->ShowBoard();
  actualBoard = next;
  TellIcons();
  if (next == BoardType::MainButtons)
    if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->ShowMainMenuAd();
}

void MainMenu::ReorganiseStack(BoardType topBoard) { UnwindStackTo(boardsStack, topBoard, tmpBoard); }

void MainMenu::SetLoadGame(GameMode gameMode) {
  LoadingSettings::gameMode = gameMode;
  WriteGarageChoice();
  // No scene is loaded yet: mode and garage choice wait in the record until a track or level is
  // picked.
  SwitchBoard(BoardType::ChooseTrack);
}

void MainMenu::LoadGame() {
  if (!useLoadingAnimation)
    if (MenuBoardSliding* up = Board(actualBoard)) up->HideDiscrete();
  LoadChosenGameScene();
}

void MainMenu::AddButton(ButtonObserver& button) {
  button.TouchDown.Add(this, &MainMenu::HandleButtonTouchDown);
  button.TouchUp.Add(this, &MainMenu::HandleButtonTouchUp);
}

void MainMenu::RemoveButton(ButtonObserver& button) {
  // Removal names the same object and method pair that AddButton used, so both lists of handlers
  // must be changed together.
  button.TouchDown.Remove(this, &MainMenu::HandleButtonTouchDown);
  button.TouchUp.Remove(this, &MainMenu::HandleButtonTouchUp);
}

// The click sounds on touch down, while the command itself waits for touch up.
void MainMenu::HandleButtonTouchDown(engine::Collider*) {
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundController::SoundType::Button);
}

void MainMenu::ButtonAction(engine::Collider* button) {
  if (!button) return;
  // The name is copied because the commands work on a view of it while they may already be
  // changing boards or scenes.
  const std::string name = button->GetGameObject().Name();
  if (RunCommand(name)) return;
  // The callback sends the third location through LoadGame, which can hide the current board
  // first; the shared track rows load their scene directly.
  if (RunEconomyCommand(name, [this] { LoadGame(); })) return;
  RunSharedBoardCommand(name);
}

bool MainMenu::RunCommand(std::string_view name) {
  if (name == "Back" || name == "BackFromShop" || name == "BackFromCar" || name == "BackToMain") {
    SwitchPreviousBoard();
  } else if (name == "BackFromTraffic") {
    // Leaving the free-ride board this way keeps the slider's value for next time but does not
    // hand it to a ride, hence false.
    RouterParts::StoreTrafficFlow(trafficFlowSlider.Get(), false);
    SwitchPreviousBoard();
  } else if (name == "BackNoContent") {
    // The stack and actualBoard stay untouched, so this closes the board without a step back
    // through the router.
    if (MenuBoardSliding* board = Board(BoardType::NoContent)) board->HideDiscrete();
    engine::Time::SetTimeScale(GameplayState::gameTimeScale);
  } else if (name == "Play") {
    SwitchBoard(BoardType::ChooseVehicle);
  } else if (name == "Settings") {
    SwitchBoard(BoardType::Settings);
  } else if (name == "ShopCoins") {
    SwitchBoard(BoardType::ShopCoins);
  } else if (name == "CoinsFreePack") {
    SwitchBoard(BoardType::FreeCoins);
  } else if (name == "StartGame") {
    SwitchBoard(BoardType::ChooseMode);
  } else if (name == "ModeOneWay") {
    SetLoadGame(GameMode::OneWay);
  } else if (name == "ModeTwoWay") {
    SetLoadGame(GameMode::TwoWay);
  } else if (name == "ModeTimeTrial") {
    SetLoadGame(GameMode::TimeTrial);
  } else if (name == "ModeFreeRide") {
    // The stored value is put into the slider before its board slides in, so the board opens with
    // the right setting.
    RouterParts::LoadTrafficFlow(trafficFlowSlider.Get());
    SwitchBoard(BoardType::FreeRideConfiguration);
  } else if (name == "ModeFreeRideSet") {
    RouterParts::StoreTrafficFlow(trafficFlowSlider.Get(), true);
    SetLoadGame(GameMode::FreeRide);
  } else if (name == "Restore") {
    if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->RestorePurchases();
  } else if (name == "Deluxe") {
    engine::Debug::Log("Deluxe");
    if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->ShowMoreGames();
  } else if (name == "Music") {
    if (SoundController* sound = SoundController::Instance()) sound->SwitchMusic(false);
  } else {
    return false;
  }
  return true;
}

}  // namespace game
