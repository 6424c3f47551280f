#pragma once

#include "engine/engine.hpp"

namespace game {

// Shows the on or off icon of the sound switch on a screen, and follows the switch.
class SoundIndicatorsChanger : public engine::Component {
 public:
  void Start() override;

  // Shows `soundOn` and hides `soundOff` when on, the reverse when off; each with its children.
  void ChangeSoundIndicators(bool state);
  // The game has no music.
  void ChangeMusicIndicators(bool) {}

  engine::Ref<engine::GameObject> soundOn;
  engine::Ref<engine::GameObject> soundOff;
};

}  // namespace game
