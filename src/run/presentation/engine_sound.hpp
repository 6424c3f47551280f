#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/engine.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace game {

class PlayerVehicleController;
class SoundController;

// The bike's looping engine sound. Its pitch follows the bike's speed through gear steps
// between `minSpeed` and `maxSpeed` (the tuning's values at start). The run's end stops it;
// the steering lock and the pause stop it and restart it. The sound switch stops it when
// turned off and restarts it when turned on, unless the game is paused, steering is locked or
// the run has ended. Without a bike it does nothing.
class EngineSound : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // When the component starts: the speed range, the loop (if sound is on) and the gear list.
  void StartSound();
  void StopSound(GameplayController::EndGameType type);
  // The steering-lock and pause handler: true stops the loop, false restarts it from pitch 0
  // while sound is on.
  void ChangeSound(bool stopIt);

  [[nodiscard]] engine::AudioSource* Source() const { return source_; }
  [[nodiscard]] const std::vector<float>& SpeedSteps() const { return speedSteps; }

  std::string audioName = "engine";
  int numOfGears = 3;
  float minSpeed = 0.0f;
  float maxSpeed = 0.0f;
  float step = 0.0f;
  std::vector<float> speedSteps;
  float startPitch = 0.25f;
  float endPitch = 2.0f;
  float volume = 0.65f;
  float actualGearMaxSpeed = 0.0f;
  float targetPitch = 0.0f;

 private:
  [[nodiscard]] bool SoundOn() const;
  void OnSteerStateChange(bool locked);
  void OnPause(bool paused);
  void OnSoundSwitch(bool on);

  engine::AudioSource* source_ = nullptr;
  engine::Ref<PlayerVehicleController> car_;
  engine::Ref<SoundController> sound_;
  bool steerLocked_ = false;
  bool paused_ = false;
  bool ended_ = false;
  bool gearsReported_ = false;
};

}  // namespace game
