/*
 * Turns the events of the run, the steering lock, the pause and the sound switch into Play and
 * Stop calls on the car's audio source. Awake subscribes to them, and the handlers keep what they
 * heard in flags that later calls consult. Until StartSound has set gameStarted, neither
 * ChangeSound nor PlaySound touches the source.
 */
#include "src/world/enemy_sound.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/gui_controller.hpp"

namespace game {

void EnemySound::Awake() {
  source_ = GetGameObject().GetComponent<engine::AudioSource>();
  if (GameplayController* run = GameplayController::Instance()) {
    run->eventStartGame.Add(this, [this] { StartSound(); });
    run->eventEndGame.Add(this, [this](GameplayController::EndGameType type) { StopSound(type); });
  }
  if (GameplayState* state = GameplayState::Instance())
    state->SteerStateChange.Add(this, [this](bool locked) {
      // The flag is kept even when ChangeSound returns early, so a later turn of the sound switch
      // knows the state.
      steerLocked_ = locked;
      ChangeSound(locked);
    });
  if (GuiController* gui = GuiController::Instance())
    gui->PauseEvent.Add(this, [this](bool paused) {
      paused_ = paused;
      ChangeSound(paused);
    });
  if (SoundController* sound = SoundController::Instance()) {
    sound_ = sound;
    sound->SoundStateChanged.Add(this, [this](bool on) { OnSoundSwitch(on); });
  }
}

bool EnemySound::SoundOn() const {
  const SoundController* sound = CachedOnly(sound_);
  // With no sound controller the switch counts as off and nothing plays.
  return sound && sound->SoundOn();
}

void EnemySound::StartSound() {
  if (engine::AudioSource* source = source_.Get())
    if (SoundOn() && GetGameObject().ActiveSelf()) source->Play();
  // Set even when nothing was played, so a car placed later, or a sound switch turned on later,
  // can still start the sound.
  gameStarted = true;
}

void EnemySound::StopSound(GameplayController::EndGameType) {
  ended_ = true;
  if (engine::AudioSource* source = source_.Get()) source->Stop();
}

void EnemySound::ChangeSound(bool stopIt) {
  engine::AudioSource* source = source_.Get();
  if (!source || !gameStarted) return;
  if (stopIt) {
    source->Stop();
  } else if (SoundOn() && GetGameObject().ActiveSelf()) {
    source->Play();
  }
}

void EnemySound::OnSoundSwitch(bool on) {
  if (!on) {
    ChangeSound(true);
  } else if (!paused_ && !steerLocked_ && !ended_) {
    ChangeSound(false);
  }
}

void EnemySound::PlaySound() {
  engine::AudioSource* source = source_.Get();
  // A source that is already playing is left alone, so placing a car again does not call Play a
  // second time.
  if (source && gameStarted && SoundOn() && !source->IsPlaying() && GetGameObject().ActiveSelf()) source->Play();
}

}  // namespace game
