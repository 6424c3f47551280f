#include "src/screens/gui_controller.hpp"

#include <algorithm>

#include "src/economy/coins_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/presentation/camera_switcher.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/gameplay/respawn_controller.hpp"
#include "src/screens/loading_settings.hpp"

namespace game {

engine::Ref<GuiController> GuiController::instance_;

GuiController* GuiController::Instance() { return CachedInstance(instance_); }

void GuiController::Awake() {
  RegisterMessage("ShowVideoBoardInvoked", [this](std::string_view) { ShowVideoBoardInvoked(); });
  RegisterMessage("WaitAndRespawn", [this](std::string_view) { WaitAndRespawn(); });
}

void GuiController::Start() {
  if (GameplayState* state = GameplayState::Instance())
    state->SteerStateChange.Add(this, [this](bool locked) { lockSteeringButtons = locked; });
}

void GuiController::ShowVideoBoard() {
  if (GameplayState* state = GameplayState::Instance()) state->OnSteerStateChange(true);
  GameplayController* run = GameplayController::Instance();
  if (run && run->isEndOfTime) {
    ShowVideoBoardInvoked();
    return;
  }
  Invoke("ShowVideoBoardInvoked", 1.5f);
}

void GuiController::ShowVideoBoardInvoked() {
  PauseEvent.Raise(true);
  if (!gameOverProtectionAvailable) {
    if (GameplayController* run = GameplayController::Instance()) run->GameOver();
    return;
  }
  SwitchBoard(BoardType::VideoAds);
}

void GuiController::HideVideoBoardAndRespawn() {
  protectionIsUsed = true;
  PauseEvent.Raise(false);
  SwitchBoard(BoardType::Gameplay);
  Invoke("WaitAndRespawn", 1.0f);
}

void GuiController::WaitAndRespawn() {
  if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->HideBanner();
  if (RespawnController* respawn = RespawnController::Instance()) respawn->Respawn(true);
}

void GuiController::SwitchBoard(BoardType board) {
  actualBoard = board;
  if (CameraSwitcher* cameras = CameraSwitcher::Instance()) cameras->SetAppState(board);
}

void GuiController::Back() {
  switch (actualBoard) {
    case BoardType::Pause:
      PauseEvent.Raise(false);
      SwitchBoard(BoardType::Gameplay);
      break;
    case BoardType::VideoAds:
      // Declining the offer ends the run; the board stays up under the results.
      if (GameplayController* run = GameplayController::Instance()) run->GameOver();
      break;
    default:
      SwitchBoard(BoardType::Gameplay);
      break;
  }
}

void GuiController::ServeGameOver(int scoreValue, int previousBest, bool isRaceComplete, int) {
  gameOver = true;
  ++serveGameOverCount;
  score = scoreValue;
  prevBestScore = std::max(scoreValue, previousBest);
  raceComplete = isRaceComplete;
  if (CoinsManager* wallet = CoinsManager::Instance()) wallet->SaveMyCoins();
  actualLevelAfterGameOver = LoadingSettings::numberLevel;
  SwitchBoard(BoardType::GameOver);
}

}  // namespace game
