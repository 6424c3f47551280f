/*
 * Shows either the car view or the garage view by toggling two objects and swapping the scene's
 * ambient light. Awake has to run before the first switch, since it captures the light that the
 * car view later gives back. Start looks up the camera, garage and HUD, then applies the
 * configured first board. SetAppState picks the view from the table of boards and ChangeCamera
 * carries it out.
 */
#include "src/run/presentation/camera_switcher.hpp"

#include "engine/render/render_settings.hpp"
#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/presentation/camera_controller.hpp"
#include "src/screens/hud.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/garage.hpp"

namespace game {

engine::Ref<CameraSwitcher> CameraSwitcher::instance_;

CameraSwitcher* CameraSwitcher::Instance() {
  CameraSwitcher* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("CameraSwitcher not found!");
  return found;
}

void CameraSwitcher::Awake() {
  gameAmbientLight = engine::Engine::Current().GetModule<engine::RenderSettings>().ambientLight;
}

void CameraSwitcher::Start() {
  if (CameraController* camera = CameraController::Instance()) carCamera = &camera->GetGameObject();
  if (Garage* garage = engine::FindObjectOfType<Garage>(true)) garageParent = &garage->GetGameObject();
  if (HUD* hud = engine::FindObjectOfType<HUD>(true)) {
    HUDParent = &hud->GetTransform();
    HUDHidePosition = hud->GetTransform().LocalPosition();
    // Just z is replaced; x and y stay as found at start, so repeated switches put the HUD in the
    // same place.
    HUDHidePosition.z = kHudHideZ;
  }
  SetAppState(firstBoard);
}

void CameraSwitcher::SetAppState(GuiController::BoardType appState) {
  for (const AppStatesStruct& record : appStatesStruct) {
    // The first record for the board decides, even when it asks for no garage; a later duplicate
    // is not read.
    if (record.board == appState) {
      ChangeCamera(record.isGarage);
      return;
    }
  }
  ChangeCamera(false);
}

// A scene without a garage or a HUD skips that part.
void CameraSwitcher::ChangeCamera(bool isGarage) {
  if (engine::GameObject* camera = carCamera.Get()) camera->SetActive(!isGarage);
  if (engine::GameObject* garage = garageParent.Get()) garage->SetActive(isGarage);
  if (engine::Transform* hud = HUDParent.Get()) hud->SetLocalPosition(HUDHidePosition);
  engine::Engine::Current().GetModule<engine::RenderSettings>().ambientLight = isGarage ? garageAmbientLight : gameAmbientLight;
}

void CameraSwitcher::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (ScenesManager* scenes = ScenesManager::Instance()) scenes->LoadScene(LoadingSettings::gameScene);
}

}  // namespace game
