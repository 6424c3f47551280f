#pragma once

#include "engine/engine.hpp"
#include "src/economy/player_vehicle_type.hpp"
#include "src/run/flow/game_mode.hpp"
#include "src/run/gameplay/game_mode_parameters.hpp"

namespace game {

class LaneVehicleContoller;

// The hub of one run in a game scene. When created it creates the player's bike; when it starts
// it applies the chosen vehicle and game mode to `Conf` and runs the start sequence:
//   0 s    the bike exists; the driving controller raises OnLevelStarted and OnGameStart
//   0.5 s  StartGame: cover hidden, GameStartedEvent, banner hidden, lives shown
//   3.5 s  OnStartGame: level timer (time trial) and eventStartGame
// During the run it keeps the lives and the level timer and declares game over; `GoToMenu`
// raises the end-of-run notification that the game state answers.
//
// It starts before every other component of the scene (execution order), so the driving
// controller reads the `Conf` figures of this run when it starts.
class GameplayController : public engine::Component {
 public:
  static constexpr int kExecutionOrder = -100;

  enum class EndGameType { TimeOut = 0, LiveEnd = 1, EndRace = 2, None = 3 };
  static const char* EndGameTypeName(EndGameType type);

  static GameplayController* Instance();

  static inline engine::Event<> OnGameStart{"GameplayController.OnGameStart"};
  static inline engine::Event<> OnGameOver{"GameplayController.OnGameOver"};
  static inline engine::Event<int> LostLife{"GameplayController.LostLife"};

  engine::Event<float, float> GameStartedEvent{"GameStartedEvent"};
  engine::Event<> eventStartGame{"eventStartGame"};
  engine::Event<> eLiveLost{"eLiveLost"};
  engine::Event<EndGameType> eventEndGame{"eventEndGame"};

  void Awake() override;
  void Start() override;

  void GameStart();
  [[nodiscard]] PlayerVehicleType CurrentPlayerVehicle() const { return currentPlayerVehicle; }
  void SetCurrentPlayerVehicle(PlayerVehicleType vehicle);
  [[nodiscard]] GameMode CurrentGameMode() const { return currentGameMode; }
  void SetCurrentGameMode(GameMode mode);

  void LifeLost();
  [[nodiscard]] bool IsGameOver() const;
  void GameOver();
  void Continue();
  void AdditionalTime();
  void GoToMenu();
  void PlayerVehicleDrivenDistance();
  void RefillHealth(bool addLife);

  // Whole seconds left: (int)(Conf::durationTimeLevel - passedTime), truncated toward zero.
  [[nodiscard]] int GetTimeToEndLevel() const;
  // 0 when Conf::distanceToDrive is 0; 1 when the score exceeds it; else their ratio.
  [[nodiscard]] float Progress() const;
  [[nodiscard]] int Bullets() const { return currentGameModeParameters.bullets; }
  [[nodiscard]] float Health() const { return currentGameModeParameters.health; }
  void SetHealth(float health) { currentGameModeParameters.health = health; }
  [[nodiscard]] float MaxHealth() const { return maxHealth; }
  [[nodiscard]] float MinSpeed() const { return currentGameModeParameters.minSpeed; }
  [[nodiscard]] float ActualMinSpeed() const { return actualMinSpeed; }
  [[nodiscard]] const GameModeParameters& CurrentGameModeParameters() const { return currentGameModeParameters; }
  [[nodiscard]] int GetTotalPassedTime() const;

  void HealthPicked();
  void EndGame(EndGameType type);
  void OnGameStartedEvent();
  static float GetLevelParameter(float min, float max, float percentage) { return (max - min) * percentage + min; }

  // The start sequence and the level timer.
  void StartGame();
  void OnStartGame();
  void StartTimer();
  void StopTimer();
  void OnEndGame(EndGameType type);

  // The lane-block world's player controller (a scene setting; empty in the track world).
  engine::Ref<LaneVehicleContoller> vehicleController;
  bool gameOver = false;
  bool checkVehicleSpeed = false;
  bool isEndOfTime = false;
  float maxHealth = 0.0f;
  GameModeParameters currentGameModeParameters;
  PlayerVehicleType currentPlayerVehicle = PlayerVehicleType::Vehicle1;
  GameMode currentGameMode = GameMode::OneWay;
  float passedTime = 0.0f;
  float totalPassedTime = 0.0f;
  float originalTimeForLevel = 60.0f;
  float healthRefillAmount = 10.0f;
  bool raceComplete = false;
  float actualMinSpeed = 0.0f;

 private:
  engine::Routine Timer();

  static engine::Ref<GameplayController> instance_;
};

}  // namespace game
