/*
 * Waits in a routine, begun at start, until the plug-in facade reports ready, then requests the
 * menu ad before the banner, or neither when no bridge instance exists.
 */
#include "src/monetization/bridge/show_ad_on_start.hpp"

#include "src/monetization/bridge/plugin_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"

namespace game {

void ShowAdOnStart::Start() { StartRoutine(ShowWhenReady()); }

engine::Routine ShowAdOnStart::ShowWhenReady() {
  while (!PluginManager::IsPluginManagerReady()) co_await engine::WaitForSeconds{kPollSeconds};
  if (PluginsBinding* bridge = PluginsBinding::Instance()) {
    bridge->ShowMainMenuAd();
    bridge->ShowBanner();
  }
}

}  // namespace game
