#pragma once

#include <array>
#include <string>

#include "engine/engine.hpp"

namespace game {

// The game's sound-effect player, as far as the run uses it: the sound kinds, the sound switch and
// `PlaySound`. Each played effect is recorded per kind; the voices and clips come with the audio
// module.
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

  // The live controller; logs the warning "SoundController not found!" when there is none.
  static SoundController* Instance();

  void Start() override;

  // Plays one effect; nothing while the sound switch is off.
  void PlaySound(SoundType type);
  // Accepted without effect: the game has no music.
  void PlayMusic(bool isGame);

  [[nodiscard]] bool SoundOn() const { return soundOn_; }
  [[nodiscard]] bool MusicOn() const { return false; }

  // Effects played per kind, and the kind played last.
  [[nodiscard]] int PlayedCount(SoundType type) const;
  [[nodiscard]] int PlayedTotal() const;
  [[nodiscard]] SoundType LastPlayed() const { return lastPlayed_; }
  [[nodiscard]] int MusicRequests() const { return musicRequests_; }

  std::string soundPrefName = "Sound";

 private:
  static engine::Ref<SoundController> instance_;
  std::array<int, kSoundTypeCount> played_{};
  SoundType lastPlayed_ = SoundType::Button;
  int musicRequests_ = 0;
  bool soundOn_ = false;
};

}  // namespace game
