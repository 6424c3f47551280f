#pragma once

#include "engine/audio/audio.hpp"
#include "engine/engine.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace game {

class SoundController;

// A traffic car's looping sound. It starts at the run's start, or on a placing after it; the
// run's end, the steering lock and the pause stop it. Turning the sound switch off stops it;
// turning it on restarts it unless the game is paused, steering is locked, or the run has not
// started or has ended. It plays only while its object is active itself.
class EnemySound : public engine::Component {
 public:
  void Awake() override;

  // On every placing: plays when the run has started, sound is on and it is not playing yet.
  void PlaySound();
  void StartSound();
  void StopSound(GameplayController::EndGameType type);
  // The steering-lock and pause handler: true stops, false plays again while sound is on.
  void ChangeSound(bool stopIt);

  [[nodiscard]] engine::AudioSource* Source() const { return source_.Get(); }
  [[nodiscard]] bool GameStarted() const { return gameStarted; }

  bool gameStarted = false;

 private:
  [[nodiscard]] bool SoundOn() const;
  void OnSoundSwitch(bool on);

  engine::Ref<engine::AudioSource> source_;
  engine::Ref<SoundController> sound_;
  bool steerLocked_ = false;
  bool paused_ = false;
  bool ended_ = false;
};

}  // namespace game
