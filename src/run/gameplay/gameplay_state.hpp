#pragma once

#include "engine/engine.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace game {

class VehicleBehaviour;

// The run's time scale and end-of-run bookkeeping: pause and resume, the x1.5 high-speed time
// scale, the steering-lock notification, and, when the run ends, saving the coins and the mode's
// best score and serving the results.
//
// The running time scale is `gameTimeScale` x `highSpeedMultiplier`: resuming from a pause
// restores it, so a pause during the high-speed boost keeps the boost, and switching the boost
// while paused changes the scale to resume to, not the pause.
class GameplayState : public engine::Component {
 public:
  static inline float gameTimeScale = 1.0f;

  static GameplayState* Instance();
  static float TimeScale() { return gameTimeScale; }

  void Awake() override;
  void Start() override;

  [[nodiscard]] float HighSpeedMultiplier() const { return highSpeedMultiplier; }
  // The time scale of play at this moment (the one a resume restores).
  [[nodiscard]] float RunningTimeScale() const { return gameTimeScale * highSpeedMultiplier; }
  [[nodiscard]] bool Paused() const { return paused_; }

  void OnSteerStateChange(bool locked);
  void PauseGame(bool gamePaused);
  void SetHighSpeedTimeScaleActive(bool isActive);
  void ReturnPlayingGameState();
  void HandleGameOver(GameplayController::EndGameType type);
  void FinishGame();
  void RaceComplete();
  void HandleLiveLost();

  engine::Event<bool> SteerStateChange{"SteerStateChange"};

  // The lane-block world's player vehicle (a scene setting; empty in the track world).
  engine::Ref<VehicleBehaviour> playerCar;

  bool highSpeedActive = false;
  int scoreNum = 0;
  int usedScoreNum = 0;
  int actualTime = 0;
  float actualTimeScale = 2.0f;
  float highSpeedMultiplier = 1.0f;
  bool isRaceComplete = false;

 private:
  static engine::Ref<GameplayState> instance_;
  bool paused_ = false;
};

}  // namespace game
