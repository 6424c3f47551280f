#include "src/run/presentation/sound_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<SoundController> SoundController::instance_;

SoundController* SoundController::Instance() {
  SoundController* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogWarning("SoundController not found!");
  return found;
}

void SoundController::Start() {
  // A missing switch reads as on and is stored so.
  if (!engine::Settings::HasKey(soundPrefName)) engine::Settings::SetInt(soundPrefName, 1);
  soundOn_ = engine::Settings::GetInt(soundPrefName, 1) == 1;
}

void SoundController::PlaySound(SoundType type) {
  if (!soundOn_) return;
  const int index = static_cast<int>(type);
  if (index < 0 || index >= kSoundTypeCount) return;
  ++played_[static_cast<std::size_t>(index)];
  lastPlayed_ = type;
}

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
