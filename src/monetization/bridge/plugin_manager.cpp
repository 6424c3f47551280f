/*
 * Returns the facade to its starting state, expanding the header's event lists so that new entries
 * are cleared too.
 */
#include "src/monetization/bridge/plugin_manager.hpp"

namespace game {

void PluginManager::ResetForTests() {
  registeredIconPlaces_ = 0;
#define GAME_PM_CLEAR(Name, ...) Name##Event.Clear();
  GAME_PM_ACTION_EVENTS(GAME_PM_CLEAR)
  GAME_PM_ARG_EVENTS(GAME_PM_CLEAR)
#undef GAME_PM_CLEAR
  LaunchAfterNotificationEvent.Clear();
}

}  // namespace game
