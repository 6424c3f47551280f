#pragma once

#include "engine/engine.hpp"

namespace game {

// Alternating red and blue lights: each light flips every 0.25 s of game time from the start.
class PoliceLights : public engine::Component {
 public:
  static constexpr float kBlinkSeconds = 0.25f;

  void Start() override;
  void SwitchLights();
  // True: red off, blue on and blinking; false: blinking stopped, both off.
  void SwitchLightsState(bool lightsActive);

  engine::Ref<engine::GameObject> redLight;
  engine::Ref<engine::GameObject> blueLight;

 private:
  engine::Routine LightsBlink();
};

}  // namespace game
