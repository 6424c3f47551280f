#pragma once

#include <functional>
#include <string_view>

namespace game {

// The garage rows both board routers share: buying the selected bike ("UnlockVehicle"), its
// parameter steps ("UpgradeSpeed", "UpgradeHandling", "UpgradeBraking"), the garage tabs
// ("Paint", "Wheels", "Upgrades") and the third location ("Scenerio3": played when bought, else
// bought with coins; `loadLocation` loads it). True when `name` is one of them.
bool RunEconomyCommand(std::string_view name, const std::function<void()>& loadLocation);

// The coin garage's choice in the scene hand-off record: its bike, the bike's resource name and
// the wheel set.
void WriteGarageChoice();

}  // namespace game
