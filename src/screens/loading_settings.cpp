/*
 * Run choices live here in static members, so they outlast any single component and can be read
 * without an instance.
 */
#include "src/screens/loading_settings.hpp"

#include "engine/core/facades.hpp"

namespace game {

GameMode LoadingSettings::gameMode = GameMode::OneWay;
PlayerVehicleType LoadingSettings::vehicleType = PlayerVehicleType::Vehicle1;
SceneType LoadingSettings::gameScene = SceneType::Menu;
SceneType LoadingSettings::acctualScene = SceneType::Menu;
int LoadingSettings::numberLevel = 1;
int LoadingSettings::numberOfLevels = 20;
float LoadingSettings::freeRideTrafficFlow = 0.5f;
std::string LoadingSettings::vehicleResourcesName;
bool LoadingSettings::animateOnStart = false;
int LoadingSettings::vehicleWheels = 0;

// Keeps the object alive, so a later scene can find it by name.
void LoadingSettings::Awake() { engine::DontDestroyOnLoad(&GetGameObject()); }

// These values repeat the initialisers above by hand; a default changed in one place must be
// changed in the other.
void LoadingSettings::ResetToDefaults() {
  gameMode = GameMode::OneWay;
  vehicleType = PlayerVehicleType::Vehicle1;
  gameScene = SceneType::Menu;
  acctualScene = SceneType::Menu;
  numberLevel = 1;
  numberOfLevels = 20;
  freeRideTrafficFlow = 0.5f;
  vehicleResourcesName.clear();
  animateOnStart = false;
  vehicleWheels = 0;
}

}  // namespace game
