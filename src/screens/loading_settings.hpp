#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "src/economy/player_vehicle_type.hpp"
#include "src/foundation/scenes/scene_type.hpp"
#include "src/run/flow/game_mode.hpp"

namespace game {

// The scene hand-off record: what the screen that starts a run writes and the next scene reads
// (mode, vehicle, scenes, level). Its data are static and not saved; the component's only
// behaviour is keeping its object across scene loads.
class LoadingSettings : public engine::Component {
 public:
  static GameMode gameMode;
  static PlayerVehicleType vehicleType;
  static std::string vehicleResourcesName;  // the board screens' bike template
  static SceneType gameScene;     // the game scene chosen for the current level
  static SceneType acctualScene;  // the kind of the scene most recently loaded
  static int numberLevel;
  static int numberOfLevels;
  static float freeRideTrafficFlow;
  static bool animateOnStart;  // the menu boards run the cover's show-and-hide once
  static int vehicleWheels;

  void Awake() override;

  // Back to the initial values (tests; the game never resets the record).
  static void ResetToDefaults();
};

}  // namespace game
