#pragma once

#include <array>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/engine.hpp"

namespace game {

// The game's single sound-effect player, kept across scene loads. It owns a fixed set of voices
// (5 effects, 20 coin pickups, 6 crashes), keeps the player's sound switch in the settings
// store and raises `SoundStateChanged` whenever the switch is set. The game has no music: the
// music operations are accepted and do nothing.
class SoundController : public engine::Component {
 public:
  enum class SoundType {
    Button = 0,
    ButtonAlternative = 1,
    InAppFail = 2,
    InAppSuccesful = 3,
    Powerup = 4,
    TakeAmmo = 5,
    CrashHard = 6,
    CrashLight = 7,
  };
  static constexpr int kSoundTypeCount = 8;
  static constexpr int kEffectVoices = 5;
  static constexpr int kPickupVoices = 20;
  static constexpr int kCrashVoices = 6;
  static constexpr float kCrashVolume = 0.2f;

  // The live controller; logs the warning "SoundController not found!" when there is none.
  static SoundController* Instance();

  // Keeps the object across scene loads and creates every voice.
  void Awake() override;
  // Reads the switch (missing means on) and sets it, so the store, `SoundOn` and every
  // subscriber agree from the first frame.
  void Start() override;

  // Stores 1 or 0 under `soundPrefName`, sets the live switch and raises `SoundStateChanged`,
  // even when the value is unchanged.
  void SetSound(bool active);
  // Flips the stored switch (a missing key reads as on).
  void SwitchSound();
  void OnSoundStateChanged(bool state);
  // Plays one effect; nothing while the sound switch is off.
  void PlaySound(SoundType type);

  void SetMusic(bool active);
  void SwitchMusic(bool isGame);
  void PlayMusic(bool isGame);

  [[nodiscard]] bool SoundOn() const { return soundOn_; }
  [[nodiscard]] bool MusicOn() const { return false; }

  // Effects played per kind, and the kind played last.
  [[nodiscard]] int PlayedCount(SoundType type) const;
  [[nodiscard]] int PlayedTotal() const;
  [[nodiscard]] SoundType LastPlayed() const { return lastPlayed_; }
  [[nodiscard]] int MusicRequests() const { return musicRequests_; }

  // The voices, by group.
  [[nodiscard]] engine::AudioSource* EffectVoice(int index) const { return audioSources_[static_cast<std::size_t>(index)]; }
  [[nodiscard]] engine::AudioSource* PickupVoice(int index) const {
    return audioPickupSources_[static_cast<std::size_t>(index)];
  }
  [[nodiscard]] engine::AudioSource* CrashVoice(int index) const {
    return audioCrashSources_[static_cast<std::size_t>(index)];
  }
  // The crash voice played last, and the pickup voice played last.
  [[nodiscard]] int LastCrashVoice() const { return rand_; }
  [[nodiscard]] engine::AudioSource* LastPickupVoice() const { return pickupSound_; }

  engine::Event<bool> SoundStateChanged{"SoundStateChanged"};

  std::string soundPrefName = "Sound";
  std::string musicPrefName = "Music";

 private:
  static engine::Ref<SoundController> instance_;

  engine::AudioSource* AddVoice(const char* path, float volume);
  engine::AudioSource* ChoosePickupVoice() const;

  std::array<engine::AudioSource*, kEffectVoices> audioSources_{};
  std::array<engine::AudioSource*, kPickupVoices> audioPickupSources_{};
  std::array<engine::AudioSource*, kCrashVoices> audioCrashSources_{};
  engine::AudioSource* pickupSound_ = nullptr;
  std::array<int, kSoundTypeCount> played_{};
  SoundType lastPlayed_ = SoundType::Button;
  int rand_ = 0;
  int musicRequests_ = 0;
  bool soundOn_ = false;
};

}  // namespace game
