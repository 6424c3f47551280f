/*
 * Follows the run controller's end event and the GUI's pause event, and turns them into time-scale
 * changes and saved results. A finished race goes through RaceComplete, which unlocks the next
 * level and delays FinishGame; other endings reach FinishGame directly. FinishGame stores the
 * coins and a new best score, pauses the game and hands the figures to the GUI. The pause flag and
 * the high-speed multiplier are kept separately, so either can change without losing the other.
 */
#include "src/run/gameplay/gameplay_state.hpp"

#include <string>

#include "src/economy/coins_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/game_mode_name.hpp"
#include "src/run/presentation/camera_controller.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/vehicle_behaviour.hpp"

namespace game {

engine::Ref<GameplayState> GameplayState::instance_;

GameplayState* GameplayState::Instance() { return CachedInstance(instance_); }

void GameplayState::Awake() {
  // RaceComplete calls FinishGame by this name through Invoke.
  RegisterMessage("FinishGame", [this](std::string_view) { FinishGame(); });
  if (GameplayController* run = GameplayController::Instance())
    run->eventEndGame.Add(this, [this](GameplayController::EndGameType type) { HandleGameOver(type); });
  else
    engine::Debug::LogError("GameplayState: no GameplayController in the scene; the end of the run is not kept");
  if (GuiController* gui = GuiController::Instance())
    gui->PauseEvent.Add(this, [this](bool paused) { PauseGame(paused); });
  else
    engine::Debug::LogError("GameplayState: no GuiController in the scene; pauses are not followed");
}

void GameplayState::Start() { PauseGame(false); }

void GameplayState::OnSteerStateChange(bool locked) { SteerStateChange.Raise(locked); }

void GameplayState::PauseGame(bool gamePaused) {
  paused_ = gamePaused;
  engine::Time::SetTimeScale(gamePaused ? 0.0f : RunningTimeScale());
}

// Acts only when the state changes, so repeated calls with the same value do nothing. With a
// gameTimeScale of 1.2, switching on gives 1.8. While paused only the stored figures change, and
// PauseGame(false) applies them later.
void GameplayState::SetHighSpeedTimeScaleActive(bool isActive) {
  if (isActive && !highSpeedActive) {
    highSpeedMultiplier = 1.5f;
    actualTimeScale = gameTimeScale * 1.5f;
    if (!paused_) engine::Time::SetTimeScale(actualTimeScale);
  } else if (!isActive && highSpeedActive) {
    highSpeedMultiplier = 1.0f;
    actualTimeScale = gameTimeScale;
    if (!paused_) engine::Time::SetTimeScale(actualTimeScale);
  }
  highSpeedActive = isActive;
}

// Undoes the steering lock and slow-down that HandleLiveLost and FinishGame apply.
void GameplayState::ReturnPlayingGameState() {
  OnSteerStateChange(false);
  if (VehicleBehaviour* car = playerCar.Get()) car->LowSpeed(false);
}

void GameplayState::HandleGameOver(GameplayController::EndGameType type) {
  if (type == GameplayController::EndGameType::EndRace) {
    RaceComplete();
    return;
  }
  // Cleared before FinishGame, which passes the flag on to the results screen.
  isRaceComplete = false;
  FinishGame();
}

void GameplayState::RaceComplete() {
  isRaceComplete = true;
  // Completing level 3 writes 1 under "LevelUnlocked_4".
  engine::Settings::SetInt("LevelUnlocked_" + std::to_string(LoadingSettings::numberLevel + 1), 1);
  engine::Debug::Log("[HandleRaceComplete]>>>>>>>>>>>>>>>>>>>>[HandleRaceComplete]");
  if (CameraController* camera = CameraController::Instance()) camera->StopCamera();
  // The camera stops now, but the game is not paused until FinishGame runs 1 s later.
  Invoke("FinishGame", 1.0f);
}

namespace {

// The leaderboard of a scored mode; FreeRide and unknown modes report nothing.
bool LeaderboardOf(GameMode mode, LeaderboardType& board) {
  // The output argument is left untouched when the result is false, so callers must test the
  // result before using it.
  switch (mode) {
    case GameMode::OneWay: board = LeaderboardType::OneWay; return true;
    case GameMode::TwoWay: board = LeaderboardType::TwoWay; return true;
    case GameMode::TimeTrial: board = LeaderboardType::TimeTrial; return true;
    default: return false;
  }
}

}  // namespace

void GameplayState::FinishGame() {
  engine::Settings::WriteGroup group;  // the coins, the best score and the results' saves together
  OnSteerStateChange(true);
  if (VehicleBehaviour* car = playerCar.Get()) car->LowSpeed(true);
  if (CoinsManager* wallet = CoinsManager::Instance()) wallet->SaveMyCoins();
  const PlayerVehicleControler* score = PlayerVehicleControler::Instance();
  // Rounded to the nearest whole number, or 0 without a score component; the same figure is saved,
  // reported and shown.
  scoreNum = usedScoreNum = score ? engine::Mathf::RoundToInt(score->Score()) : 0;
  const GameplayController* run = GameplayController::Instance();
  actualTime = run ? static_cast<int>(run->totalPassedTime + run->passedTime) : 0;
  const std::string key = GameModeName(LoadingSettings::gameMode);
  // Read before the new score is written, because the results screen receives the old best. Only a
  // higher score replaces it: 500 against 500 saves and reports nothing. A mode never scored
  // counts as 0.
  const int previousBest = engine::Settings::GetInt(key, 0);
  if (usedScoreNum > previousBest) {
    engine::Settings::SetInt(key, usedScoreNum);
    LeaderboardType board{};
    if (LeaderboardOf(LoadingSettings::gameMode, board))
      if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->ReportToLeaderboard(board, usedScoreNum);
    engine::Debug::Log("SENT SCORE to leaderboard " + key + ": " + std::to_string(usedScoreNum));
  }
  // Pauses before the results are served. The write group is still open at this point, so settings
  // the GUI saves during the call join it.
  PauseGame(true);
  if (GuiController* gui = GuiController::Instance())
    gui->ServeGameOver(scoreNum, previousBest, isRaceComplete, actualTime);
  else
    engine::Debug::LogError("GameplayState: no GuiController to serve the results");
}

void GameplayState::HandleLiveLost() {
  OnSteerStateChange(true);
  if (VehicleBehaviour* car = playerCar.Get()) car->LowSpeed(true);
}

}  // namespace game
