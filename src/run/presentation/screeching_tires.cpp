/*
 * Loops one drift clip through an audio source that Awake creates, so Awake must run before a
 * start or stop. isPlaying, not the source, remembers whether the loop runs.
 */
#include "src/run/presentation/screeching_tires.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/presentation/sound_controller.hpp"

namespace game {

namespace {
// A missing SoundController counts as sound off.
bool SoundOn() {
  const SoundController* sound = SoundController::Instance();
  return sound && sound->SoundOn();
}
}  // namespace

engine::Ref<ScreechingTires> ScreechingTires::instance_;

ScreechingTires* ScreechingTires::Instance() {
  ScreechingTires* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogWarning("ScreechingTires not found!");
  return found;
}

void ScreechingTires::Awake() {
  source_ = GetGameObject().AddComponent<engine::AudioSource>();
  source_->clip = engine::Engine::Current().GetResources().Load<engine::AudioClip>("Sounds/" + audioName);
  source_->loop = true;
}

void ScreechingTires::StartPlaying() {
  // The flag keeps repeated start calls from playing the loop again while it runs.
  if (!SoundOn() || isPlaying) return;
  engine::Debug::Log("Play: " + (source_->clip ? source_->clip->Name() : audioName));
  isPlaying = true;
  source_->Play();
}

// Stops whatever the switch says: a loop started before the sound went off must end too.
void ScreechingTires::StopPlaying() {
  source_->Stop();
  isPlaying = false;
}

}  // namespace game
