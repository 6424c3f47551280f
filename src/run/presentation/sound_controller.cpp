/*
 * Plays sound effects through voices made once in Awake. PlaySound picks the voice by kind: a
 * fixed one for the first five kinds, one from a pool for pickups, or a random clip for crashes.
 * It is gated by soundOn_, which is false until the switch is first set, normally in Start, so
 * earlier requests are dropped. SetSound is the one path that changes the switch.
 */
#include "src/run/presentation/sound_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

namespace {
// The order follows SoundType 0 to 4, because PlaySound uses the kind as the index here.
constexpr const char* kEffectClips[SoundController::kEffectVoices] = {
    "Sounds/click", "Sounds/empty", "Sounds/inAppFail", "Sounds/inAppSuccesful", "Sounds/powerup"};
constexpr float kEffectVolumes[SoundController::kEffectVoices] = {0.5f, 0.5f, 0.5f, 0.35f, 1.0f};
constexpr const char* kPickupClip = "Sounds/takeAmmo";
constexpr float kPickupVolume = 0.5f;
// Hard clips hold 0 to 2 and light ones 3 to 5, the halves PlaySound draws from.
constexpr const char* kCrashClips[SoundController::kCrashVoices] = {
    "Sounds/Crashs/crashHard1",  "Sounds/Crashs/crashHard2",  "Sounds/Crashs/crashHard3",
    "Sounds/Crashs/crashLight1", "Sounds/Crashs/crashLight2", "Sounds/Crashs/crashLight3"};
}  // namespace

engine::Ref<SoundController> SoundController::instance_;

SoundController* SoundController::Instance() {
  SoundController* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogWarning("SoundController not found!");
  return found;
}

engine::AudioSource* SoundController::AddVoice(const char* path, float volume) {
  auto* voice = GetGameObject().AddComponent<engine::AudioSource>();
  voice->clip = engine::Engine::Current().GetResources().Load<engine::AudioClip>(path);
  voice->loop = false;
  voice->volume = volume;
  return voice;
}

void SoundController::Awake() {
  engine::DontDestroyOnLoad(&GetGameObject());
  for (int i = 0; i < kEffectVoices; ++i)
    audioSources_[static_cast<std::size_t>(i)] = AddVoice(kEffectClips[i], kEffectVolumes[i]);
  for (auto& voice : audioPickupSources_) voice = AddVoice(kPickupClip, kPickupVolume);
  for (int i = 0; i < kCrashVoices; ++i) audioCrashSources_[static_cast<std::size_t>(i)] = AddVoice(kCrashClips[i], 1.0f);
}

void SoundController::Start() {
  // A stored value other than 1 reads as off, and SetSound then writes it back as 0.
  const bool on = !engine::Settings::HasKey(soundPrefName) || engine::Settings::GetInt(soundPrefName, 1) == 1;
  SetSound(on);
}

void SoundController::SetSound(bool active) {
  engine::Settings::SetInt(soundPrefName, active ? 1 : 0);
  // The store and the flag change before the event, so a subscriber that reads either sees the new
  // state.
  soundOn_ = active;
  OnSoundStateChanged(active);
}

void SoundController::SwitchSound() { SetSound(engine::Settings::GetInt(soundPrefName, 1) != 1); }

void SoundController::OnSoundStateChanged(bool state) {
  if (!SoundStateChanged.Empty()) SoundStateChanged.Raise(state);
}

// The first idle pickup voice in index order; when all are busy, the one with the least time
// left, the lower index on a tie.
engine::AudioSource* SoundController::ChoosePickupVoice() const {
  engine::AudioSource* best = nullptr;
  float bestLeft = 0.0f;
  for (engine::AudioSource* voice : audioPickupSources_) {
    if (!voice->IsPlaying()) return voice;
    // A voice without a clip counts as length 0. With two busy voices that have 0.4 s and 0.1 s
    // left, the second is picked.
    const float left = (voice->clip ? voice->clip->Length() : 0.0f) - voice->Time();
    if (!best || left < bestLeft) {
      best = voice;
      bestLeft = left;
    }
  }
  return best;
}

void SoundController::PlaySound(SoundType type) {
  if (!soundOn_) return;
  const int index = static_cast<int>(type);
  if (index < 0 || index >= kSoundTypeCount) return;
  // Counted once the switch and range checks pass, even if no voice is then found to play.
  ++played_[static_cast<std::size_t>(index)];
  lastPlayed_ = type;
  switch (type) {
    case SoundType::TakeAmmo:
      pickupSound_ = ChoosePickupVoice();
      if (pickupSound_) pickupSound_->Play();
      return;
    case SoundType::CrashHard:
    case SoundType::CrashLight: {
      rand_ = type == SoundType::CrashHard ? engine::Random::Range(0, 3) : engine::Random::Range(3, 6);
      engine::AudioSource* voice = audioCrashSources_[static_cast<std::size_t>(rand_)];
      // Crash voices are created at volume 1.0, so the level is lowered to 0.2 here before
      // playing.
      voice->volume = kCrashVolume;
      voice->Play();
      return;
    }
    default:
      if (engine::AudioSource* voice = audioSources_[static_cast<std::size_t>(index)]) voice->Play();
      return;
  }
}

void SoundController::SetMusic(bool) {}
void SoundController::SwitchMusic(bool) {}
void SoundController::PlayMusic(bool) { ++musicRequests_; }

int SoundController::PlayedCount(SoundType type) const {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= kSoundTypeCount) return 0;
  return played_[static_cast<std::size_t>(index)];
}

int SoundController::PlayedTotal() const {
  int total = 0;
  for (int count : played_) total += count;
  return total;
}

}  // namespace game
