#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "src/screens/gui_controller.hpp"

namespace game {

// Switches between the chase camera and the garage view for each board of the board router,
// with the matching ambient light, and moves the legacy HUD root out of view on every switch.
// The Escape key reloads the game scene.
class CameraSwitcher : public engine::Component {
 public:
  struct AppStatesStruct {
    GuiController::BoardType board = GuiController::BoardType::Gameplay;
    bool isGarage = false;
  };
  static constexpr float kHudHideZ = -500.0f;

  // The live switcher; logs the error "CameraSwitcher not found!" when there is none.
  static CameraSwitcher* Instance();

  void Awake() override;
  void Start() override;
  void Update() override;

  // The garage view for the first record of `appState` that asks for it, else the car view.
  void SetAppState(GuiController::BoardType appState);
  void ChangeCamera(bool isGarage);

  // Settings.
  GuiController::BoardType firstBoard = GuiController::BoardType::Gameplay;
  std::vector<AppStatesStruct> appStatesStruct;
  engine::Color garageAmbientLight{0.19f, 0.19f, 0.19f, 1.0f};

  // State.
  engine::Ref<engine::GameObject> carCamera;
  engine::Ref<engine::GameObject> garageParent;
  engine::Ref<engine::Transform> HUDParent;
  engine::Vector3 HUDHidePosition;
  engine::Color gameAmbientLight;

 private:
  static engine::Ref<CameraSwitcher> instance_;
};

}  // namespace game
