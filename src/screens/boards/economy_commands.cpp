/*
 * Maps garage button names to calls on the economy singletons and copies the garage's choice into
 * the hand-off record. A known name counts as handled even when its target is absent, so the
 * caller does not go on to its next command table.
 */
#include "src/screens/boards/economy_commands.hpp"

#include "src/economy/choose_upgrade_panel.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/economy/wheels_controller.hpp"
#include "src/screens/loading_settings.hpp"

namespace game {

namespace {

void UpgradeSelected(VehicleUpgrades::ParameterType parameter) {
  VehicleUpgrades* upgrades = VehicleUpgrades::Instance();
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  // The upgrade goes to the bike the garage reports at this moment; without both singletons
  // nothing happens.
  if (upgrades && garage) upgrades->Upgrade(garage->Vehicle(), parameter);
}

void ShowTab(int tab) {
  if (ChooseUpgradePanel* tabs = ChooseUpgradePanel::Instance()) tabs->ShowUpgradePanel(tab);
}

}  // namespace

bool RunEconomyCommand(std::string_view name, const std::function<void()>& loadLocation) {
  using Parameter = VehicleUpgrades::ParameterType;
  if (name == "UnlockVehicle") {
    if (UIVehiclesController* garage = UIVehiclesController::Instance()) garage->UnlockCurrentVehicle();
  } else if (name == "UpgradeSpeed") {
    UpgradeSelected(Parameter::Speed);
  } else if (name == "UpgradeHandling") {
    UpgradeSelected(Parameter::Handling);
  } else if (name == "UpgradeBraking") {
    UpgradeSelected(Parameter::Braking);
  } else if (name == "Paint") {
    ShowTab(0);
  } else if (name == "Wheels") {
    ShowTab(1);
  } else if (name == "Upgrades") {
    ShowTab(2);
  } else if (name == "Scenerio3") {
    CoinsShop* shop = CoinsShop::Instance();
    if (!shop) return true;
    if (shop->IsProductUnlocked(CoinsShop::ProductType::Location3)) {
      // The scene is set before the callback runs, since the callback loads whatever gameScene
      // holds. An empty callback is skipped because calling it would throw.
      LoadingSettings::gameScene = SceneType::Game3;
      if (loadLocation) loadLocation();
    } else {
      // This press only asks the shop for the unlock; playing the location takes another press.
      shop->UnlockProductForCoins(CoinsShop::ProductType::Location3);
    }
  } else {
    return false;
  }
  return true;
}

// The two halves are independent: without a garage the bike fields keep their earlier values, and
// without a wheels controller the wheel set does.
void WriteGarageChoice() {
  if (const UIVehiclesController* garage = UIVehiclesController::Instance()) {
    LoadingSettings::vehicleType = garage->Vehicle();
    LoadingSettings::vehicleResourcesName = garage->VehicleResourcesName();
  }
  if (const WheelsController* wheels = WheelsController::Instance())
    LoadingSettings::vehicleWheels = wheels->ActualVehicleWheels();
}

}  // namespace game
