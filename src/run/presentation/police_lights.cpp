/*
 * Blinks two lights by flipping each one's own active flag in a routine, so they alternate when
 * they start in opposite states and blink together when they start alike. A light that isn't set
 * is skipped.
 */
#include "src/run/presentation/police_lights.hpp"

namespace game {

namespace {
void SetActiveSafe(engine::GameObject* light, bool active) {
  if (light) light->SetActive(active);
}
void SwitchActiveSafe(engine::GameObject* light) {
  if (light) light->SetActive(!light->ActiveSelf());
}
}  // namespace

void PoliceLights::Start() {
  SetActiveSafe(redLight.Get(), false);
  StartRoutine("LightsBlink", LightsBlink());
}

void PoliceLights::SwitchLights() {
  SwitchActiveSafe(redLight.Get());
  SwitchActiveSafe(blueLight.Get());
}

void PoliceLights::SwitchLightsState(bool lightsActive) {
  if (lightsActive) {
    // Opposite states come first: LightsBlink flips before its first wait, so red takes over from
    // blue at its first step.
    SetActiveSafe(redLight.Get(), false);
    SetActiveSafe(blueLight.Get(), true);
    StartRoutine("LightsBlink", LightsBlink());
  } else {
    StopRoutine("LightsBlink");
    SetActiveSafe(redLight.Get(), false);
    SetActiveSafe(blueLight.Get(), false);
  }
}

engine::Routine PoliceLights::LightsBlink() {
  for (;;) {
    SwitchLights();
    co_await engine::WaitForSeconds{kBlinkSeconds};
  }
}

}  // namespace game
