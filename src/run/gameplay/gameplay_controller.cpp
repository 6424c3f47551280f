/*
 * Runs one ride as a chain of delayed messages and events. Awake registers the messages and
 * creates the bike, Start copies the chosen vehicle and mode into the global Conf, and each start
 * step schedules the next until the level timer runs. From then on LifeLost, the timer and the
 * revive methods work on shared state: Conf::lives, Conf::durationTimeLevel, passedTime and the
 * gameOver flag. Game over and end of run are separate signals: OnGameOver can still be followed
 * by a revive, while eventEndGame is what listeners use to store results.
 */
#include "src/run/gameplay/gameplay_controller.hpp"

#include "src/economy/vehicle_upgrades.hpp"
#include "src/economy/vehicles_configuration.hpp"
#include "src/economy/wheel_type.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/lifes.hpp"
#include "src/run/presentation/camera_settings.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/loading_animation.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/vehicle_behaviour.hpp"

namespace game {

engine::Ref<GameplayController> GameplayController::instance_;

GameplayController* GameplayController::Instance() { return CachedInstance(instance_); }

const char* GameplayController::EndGameTypeName(EndGameType type) {
  switch (type) {
    case EndGameType::TimeOut: return "TimeOut";
    case EndGameType::LiveEnd: return "LiveEnd";
    case EndGameType::EndRace: return "EndRace";
    case EndGameType::None: return "None";
  }
  return "";
}

void GameplayController::Awake() {
  instance_ = this;
  // Invoke finds its target by these names, so each string must match the one passed to Invoke in
  // Start, StartGame or RefillHealth.
  RegisterMessage("StartGame", [this](std::string_view) { StartGame(); });
  RegisterMessage("OnStartGame", [this](std::string_view) { OnStartGame(); });
  RegisterMessage("InvokedCheckVehicleSpeed", [this](std::string_view) { checkVehicleSpeed = true; });

  PlayerCarsManager* cars = PlayerCarsManager::Instance();
  if (!cars) {
    engine::Debug::LogError("GameplayController: no PlayerCarsManager in the scene; no bike was created");
    return;
  }
  // The lane-block world's scene brings its own vehicle: no track bike beside it.
  if (cars->actualCar.vehicleBehaviour) return;
  // Wheels are set only once a bike was made. The character number is cast straight to WheelType,
  // so the two numberings must agree.
  if (!cars->SetPlayerVehicle(Values::vehicle.Value())) return;
  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance())
    score->SetWheels(static_cast<WheelType>(Values::ProperCharacter()));
}

void GameplayController::Start() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayMusic(true);
  SetCurrentPlayerVehicle(LoadingSettings::vehicleType);
  SetCurrentGameMode(LoadingSettings::gameMode);
  Invoke("StartGame", 0.5f);
}

void GameplayController::GameStart() { OnGameStart.Raise(); }

// Driving figures come from the vehicle, but lives come from the selected character. A call
// therefore also resets Conf::lives, discarding any losses so far.
void GameplayController::SetCurrentPlayerVehicle(PlayerVehicleType vehicle) {
  VehicleParameters parameters;
  if (const VehicleUpgrades* upgrades = VehicleUpgrades::Instance()) {
    parameters = upgrades->GetVehicleParameters(vehicle);
  } else {
    engine::Debug::LogWarning("GameplayController: no VehicleUpgrades in the scene; using the catalogue figures");
    parameters = VehiclesConfiguration::GetVehicleParameters(vehicle);
  }
  Conf::lives = Conf::GetCharacterVitality(Values::ProperCharacter());
  Conf::acceleration = parameters.acceleration;
  Conf::brake = parameters.brake;
  Conf::handling = parameters.handling;
  Conf::minSpeed = parameters.minSpeed;
  Conf::defaultSpeed = parameters.defaultSpeed;
  Conf::maxSpeed = parameters.maxSpeed;
  currentPlayerVehicle = vehicle;
}

void GameplayController::SetCurrentGameMode(GameMode mode) {
  const auto trackTraffic = [] {
    Conf::enemyNumberSpawnOnTrack = Conf::levelsMinEnemiesOnTrack;
    Conf::maxEnemyNumber = Conf::levelsMinEnemyNumber;
  };
  switch (mode) {
    case GameMode::OneWay:
      Conf::oppositeLanesAmount = 0;
      // A negative duration means an untimed mode: StartTimer and StopTimer return at once when
      // they see it.
      Conf::durationTimeLevel = -1.0f;
      Conf::immortal = false;
      trackTraffic();
      break;
    case GameMode::TwoWay:
      Conf::oppositeLanesAmount = 2;
      Conf::durationTimeLevel = -1.0f;
      Conf::immortal = false;
      trackTraffic();
      break;
    case GameMode::TimeTrial:
      Conf::oppositeLanesAmount = 0;
      Conf::durationTimeLevel = 90.0f;
      Conf::immortal = true;
      trackTraffic();
      break;
    case GameMode::FreeRide:
      Conf::oppositeLanesAmount = 0;
      Conf::durationTimeLevel = -1.0f;
      Conf::immortal = true;
      // Both products are truncated, so a flow of 0.5 with a maximum of 15 gives 7.
      Conf::enemyNumberSpawnOnTrack =
          static_cast<int>(LoadingSettings::freeRideTrafficFlow * static_cast<float>(Conf::levelsMaxEnemiesOnTrack));
      Conf::maxEnemyNumber =
          static_cast<int>(LoadingSettings::freeRideTrafficFlow * static_cast<float>(Conf::levelsMaxEnemyNumber));
      break;
  }
  Conf::distanceToDrive = -1;
  currentGameMode = mode;
  // Kept apart because AdditionalTime overwrites Conf::durationTimeLevel, and later extensions are
  // still computed from the full length.
  originalTimeForLevel = Conf::durationTimeLevel;
}

void GameplayController::StartGame() {
  if (LoadingAnimation* cover = LoadingAnimation::Instance()) cover->HideBlack();
  if (CameraSettings* camera = CameraSettings::Instance()) camera->moveType = CameraSettings::CameraMoveType::MoveX;
  GameStartedEvent.Raise(currentGameModeParameters.minSpeed, currentGameModeParameters.maxSpeed);
  if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->HideBanner();
  if (Lifes* lifes = Lifes::Instance()) lifes->UpdateLifes(Conf::lives);
  Invoke("OnStartGame", 3.0f);
}

void GameplayController::OnGameStartedEvent() {
  GameStartedEvent.Raise(currentGameModeParameters.minSpeed, currentGameModeParameters.maxSpeed);
}

void GameplayController::OnStartGame() {
  engine::Debug::Log("[OnStartGame]");
  StartTimer();
  eventStartGame.Raise();
}

void GameplayController::StartTimer() {
  if (Conf::durationTimeLevel < 0.0f) return;
  engine::Debug::Log("[StartTimer]");
  // Stopping the earlier routine first keeps a single timer; two would both add to passedTime.
  StopRoutine("Timer");
  StartRoutine("Timer", Timer());
}

void GameplayController::StopTimer() {
  if (Conf::durationTimeLevel < 0.0f) return;
  engine::Debug::Log("[StopTimer]");
  StopRoutine("Timer");
}

// Adds up game-time differences frame by frame, from zero on each start. The limit is tested
// before the new difference is added, so if a frame brings passedTime to 90.01 of 90, the game
// over comes at the end of the next frame.
engine::Routine GameplayController::Timer() {
  passedTime = 0.0f;
  float noted = engine::Time::GameTime();
  while (true) {
    co_await engine::EndOfFrame{};
    if (passedTime >= Conf::durationTimeLevel) {
      gameOver = true;
      // Set before GameOver raises its event, so listeners can tell a time-out from other endings.
      // AdditionalTime does nothing without it.
      isEndOfTime = true;
      GameOver();
      co_return;
    }
    const float now = engine::Time::GameTime();
    passedTime += now - noted;
    noted = now;
  }
}

// The flags change before the event, so listeners see the final state. This does not raise
// eventEndGame; GoToMenu or OnEndGame does that.
void GameplayController::GameOver() {
  gameOver = true;
  checkVehicleSpeed = false;
  OnGameOver.Raise();
}

// A loss is ignored once the game is over or the race is complete, and in immortal modes. The
// count drops before the events are raised, so listeners reading Conf::lives get the new number.
// Reaching zero does not call GameOver here.
void GameplayController::LifeLost() {
  if (gameOver || raceComplete || Conf::immortal) return;
  Conf::lives -= 1;
  LostLife.Raise(Conf::lives);
  if (Lifes* lifes = Lifes::Instance()) lifes->UpdateLifes(Conf::lives);
  eLiveLost.Raise();
}

// Derived from the lives, not from the gameOver flag: after a time trial runs out the flag is
// true, yet this returns false because that mode is immortal.
bool GameplayController::IsGameOver() const { return !Conf::immortal && Conf::lives <= 0; }

void GameplayController::Continue() {
  gameOver = false;
  Conf::lives += 1;
}

// Works only after a time-out. The elapsed time must be banked before StartTimer, whose routine
// resets passedTime to zero. The extension is a sixth of the original length, so a 90 s trial gets
// 15 s more each time.
void GameplayController::AdditionalTime() {
  if (!isEndOfTime) return;
  gameOver = false;
  isEndOfTime = false;
  totalPassedTime += passedTime;
  Conf::durationTimeLevel = originalTimeForLevel / 6.0f;
  StartTimer();
}

void GameplayController::RefillHealth(bool addLife) {
  currentGameModeParameters.health = maxHealth;
  if (addLife) {
    Conf::lives += 1;
    if (Lifes* lifes = Lifes::Instance()) lifes->UpdateLifes(Conf::lives);
  }
  gameOver = false;
  // GameOver switched the speed check off; this message turns it back on 5 s after the refill.
  Invoke("InvokedCheckVehicleSpeed", 5.0f);
}

// The end of a run stores the coins, the best score and the granted coins together: a kill
// leaves all of them or none.
void GameplayController::GoToMenu() {
  engine::Settings::WriteGroup group;
  eventEndGame.Raise(EndGameType::None);
}

void GameplayController::OnEndGame(EndGameType type) {
  engine::Debug::Log("[OnEndGame]");
  StopTimer();
  // Must exist before the event is raised, so that settings written by listeners during the call
  // belong to the group.
  engine::Settings::WriteGroup group;
  eventEndGame.Raise(type);
}

void GameplayController::PlayerVehicleDrivenDistance() {
  // Set first, so that LifeLost ignores crashes from here on.
  raceComplete = true;
  OnEndGame(EndGameType::EndRace);
}

int GameplayController::GetTimeToEndLevel() const {
  return static_cast<int>(Conf::durationTimeLevel - passedTime);
}

float GameplayController::Progress() const {
  // Guards the division below. Without a score component the score counts as 0.
  if (Conf::distanceToDrive == 0) return 0.0f;
  const PlayerVehicleControler* score = PlayerVehicleControler::Instance();
  const float scored = score ? score->Score() : 0.0f;
  const float distance = static_cast<float>(Conf::distanceToDrive);
  if (scored > distance) return 1.0f;
  return scored / distance;
}

// Sums the banked stretches and the current one before truncating: 90 s plus 7.4 s of an extension
// gives 97.
int GameplayController::GetTotalPassedTime() const { return static_cast<int>(totalPassedTime + passedTime); }

void GameplayController::HealthPicked() {
  // Capped at maxHealth: with a maximum of 100 and a refill of 10, 95 becomes 100.
  currentGameModeParameters.health = engine::Mathf::Min(maxHealth, currentGameModeParameters.health + healthRefillAmount);
}

// Stops the timer and logs the reason without raising eventEndGame, unlike OnEndGame.
void GameplayController::EndGame(EndGameType type) {
  engine::Debug::Log(std::string("[EndGame]: ") + EndGameTypeName(type));
  StopTimer();
}

}  // namespace game
