#pragma once

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/engine.hpp"

namespace game {

// A looping drift sound with start and stop operations, played only while sound is on.
class ScreechingTires : public engine::Component {
 public:
  // The live instance; logs the warning "ScreechingTires not found!" when there is none.
  static ScreechingTires* Instance();

  void Awake() override;

  [[nodiscard]] bool IsPlaying() const { return isPlaying; }
  void StartPlaying();
  void StopPlaying();

  std::string audioName = "drift";
  bool isPlaying = false;

 private:
  static engine::Ref<ScreechingTires> instance_;
  engine::AudioSource* source_ = nullptr;
};

}  // namespace game
