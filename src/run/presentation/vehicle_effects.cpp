/*
 * Reads the chosen game scene once, on waking, so `LoadingSettings::gameScene` must be set before
 * the vehicle wakes.
 */
#include "src/run/presentation/vehicle_effects.hpp"

#include "src/screens/loading_settings.hpp"

namespace game {

void VehicleEffects::Awake() {
  const bool night = LoadingSettings::gameScene == SceneType::Game4 || LoadingSettings::gameScene == SceneType::Game5;
  if (engine::GameObject* lights = headlights.Get(); lights && !night) lights->SetActive(false);
}

}  // namespace game
