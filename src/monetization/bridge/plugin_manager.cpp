#include "src/monetization/bridge/plugin_manager.hpp"

namespace game {

void PluginManager::RegisterInteractiveIconPlace(int, int, int) { ++registeredIconPlaces_; }

void PluginManager::UnregisterAllInteractiveIconPlaces(float) { registeredIconPlaces_ = 0; }

void PluginManager::ResetForTests() {
  registeredIconPlaces_ = 0;
  InteractiveIconWasShownEvent.Clear();
  InteractiveIconWasHiddenEvent.Clear();
  RateThisAppSuccessEvent.Clear();
  RateThisAppFailEvent.Clear();
}

}  // namespace game
