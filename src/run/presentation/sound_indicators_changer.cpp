/*
 * Sets the sound icons once at start, then again on each SoundStateChanged.
 */
#include "src/run/presentation/sound_indicators_changer.hpp"

#include "src/run/presentation/sound_controller.hpp"
#include "src/run/track/object_tree.hpp"

namespace game {

void SoundIndicatorsChanger::Start() {
  SoundController* sound = SoundController::Instance();
  const std::string_view key = sound ? std::string_view(sound->soundPrefName) : std::string_view("Sound");
  // The store is read instead of SoundOn(), which is still false if the controller's Start hasn't
  // run yet. A missing key shows as on.
  ChangeSoundIndicators(engine::Settings::GetInt(key, 1) == 1);
  // The subscription ends with this component.
  if (sound) sound->SoundStateChanged.Add(this, [this](bool on) { ChangeSoundIndicators(on); });
}

void SoundIndicatorsChanger::ChangeSoundIndicators(bool state) {
  if (engine::GameObject* on = soundOn.Get()) SetActiveWithChildren(*on, state);
  if (engine::GameObject* off = soundOff.Get()) SetActiveWithChildren(*off, !state);
}

}  // namespace game
