#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

// Touches the legacy button `name` of the loaded boards down and up, as a finger on it would:
// the first one shown, else the first one registered. A garage tab's button is hidden while its
// tab is open; a finger first opens another tab to reach it. False when no button has the name.
bool PressLegacyButton(engine::Engine& host, const std::string& name);

}  // namespace app
