/*
 * Loops an engine clip and sets its pitch from the bike's speed on each fixed step. Awake creates
 * the audio source and subscribes to the events, and Start builds the gear boundaries that
 * FixedUpdate searches. The handlers keep pause, steering lock and run end in flags, which the
 * sound switch checks before it restarts the loop.
 */
#include "src/run/presentation/engine_sound.hpp"

#include <cmath>
#include <string>

#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/gui_controller.hpp"

namespace game {

void EngineSound::Awake() {
  source_ = GetGameObject().AddComponent<engine::AudioSource>();
  source_->clip = engine::Engine::Current().GetResources().Load<engine::AudioClip>("Sounds/" + audioName);
  source_->loop = true;
  source_->volume = volume;
  car_ = PlayerVehicleController::Instance();
  if (GameplayController* run = GameplayController::Instance())
    run->eventEndGame.Add(this, [this](GameplayController::EndGameType type) { StopSound(type); });
  if (GameplayState* state = GameplayState::Instance())
    state->SteerStateChange.Add(this, [this](bool locked) { OnSteerStateChange(locked); });
  if (GuiController* gui = GuiController::Instance()) gui->PauseEvent.Add(this, [this](bool paused) { OnPause(paused); });
  if (SoundController* sound = SoundController::Instance()) {
    sound_ = sound;
    sound->SoundStateChanged.Add(this, [this](bool on) { OnSoundSwitch(on); });
  }
}

void EngineSound::Start() { StartSound(); }

// Without a sound controller, sound counts as off.
bool EngineSound::SoundOn() const {
  const SoundController* sound = CachedOnly(sound_);
  return sound && sound->SoundOn();
}

void EngineSound::StartSound() {
  minSpeed = Conf::minSpeed;
  maxSpeed = Conf::maxSpeed;
  if (car_ && SoundOn()) {
    source_->pitch = 0.0f;
    source_->Play();
  }
  // A range of 10 to 40 with 3 gears gives a step of 10 and the list 0, 20, 30, 40: the first gear
  // starts at 0, not at the minimum. Zero gears make the step infinite or NaN, which the check
  // below catches.
  step = (maxSpeed - minSpeed) / static_cast<float>(numOfGears);
  speedSteps.clear();
  // No gears, or a range that runs backwards, would never reach `maxSpeed`: no gear list, and
  // the pitch follows the whole range.
  if (numOfGears <= 0 || !(minSpeed <= maxSpeed) || !std::isfinite(step)) {
    if (!gearsReported_)
      engine::Debug::LogError("EngineSound: " + std::to_string(numOfGears) + " gears between " + std::to_string(minSpeed) +
                              " and " + std::to_string(maxSpeed) + "; no gear list");
    gearsReported_ = true;
    return;
  }
  // A running sum, so in single precision the last gear boundary may fall just below
  // `maxSpeed` and add an entry; a step too small to move the sum ends at the gear count.
  speedSteps.push_back(0.0f);
  for (float boundary = minSpeed + step; boundary < maxSpeed && speedSteps.size() <= static_cast<std::size_t>(numOfGears);
       boundary += step)
    speedSteps.push_back(boundary);
  speedSteps.push_back(maxSpeed);
}

void EngineSound::FixedUpdate() {
  const PlayerVehicleController* car = car_.Get();
  if (!car || !SoundOn()) return;
  const float speed = car->speed;
  for (std::size_t i = 0; i + 1 < speedSteps.size(); ++i) {
    // Both bounds are strict, so a speed exactly on a boundary, or outside the list, keeps the
    // gear found last.
    if (speed > speedSteps[i] && speed < speedSteps[i + 1]) {
      actualGearMaxSpeed = speedSteps[i + 1];
      break;
    }
  }
  float pitch = startPitch;
  if (speed >= Conf::minSpeed) {
    const InputReceiver* input = InputReceiver::Instance();
    // Under throttle the pitch is measured against the current gear's top, so it drops when the
    // next gear begins. With the range 10 to 40 and the default pitches, speed 25 has a gear top
    // of 30 and gives 0.25 + 15/30 * 1.75 = 1.125; off the throttle the divisor is 40 and the
    // pitch about 0.906.
    float divisor = input && input->throttleInput > 0.0f ? actualGearMaxSpeed : maxSpeed;
    // No gear found yet leaves a top of 0: fall back to the whole range.
    if (divisor <= 0.0f) divisor = maxSpeed;
    pitch = startPitch + (speed - minSpeed) / divisor * (endPitch - startPitch);
  }
  targetPitch = pitch;
  source_->pitch = pitch;
}

void EngineSound::StopSound(GameplayController::EndGameType) {
  // Nothing in this class clears the flag, so turning the sound on after the run's end does not
  // restart the loop.
  ended_ = true;
  if (!source_) return;
  source_->pitch = 0.0f;
  source_->Stop();
}

void EngineSound::ChangeSound(bool stopIt) {
  if (!source_) return;
  if (stopIt) {
    source_->Stop();
  } else if (car_ && SoundOn()) {
    // The loop starts at pitch 0 and the next fixed step sets the pitch that fits the speed.
    source_->pitch = 0.0f;
    source_->Play();
  }
}

void EngineSound::OnSteerStateChange(bool locked) {
  steerLocked_ = locked;
  ChangeSound(locked);
}

void EngineSound::OnPause(bool paused) {
  paused_ = paused;
  ChangeSound(paused);
}

// The pause and lock flags are kept up to date while sound is off too, so turning it on during a
// pause stays silent and the end of the pause restarts the loop.
void EngineSound::OnSoundSwitch(bool on) {
  if (!on) {
    ChangeSound(true);
  } else if (!paused_ && !steerLocked_ && !ended_) {
    ChangeSound(false);
  }
}

}  // namespace game
