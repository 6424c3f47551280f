/*
 * Copies the chase camera's position plus a world-space offset, without its rotation; while the
 * run, its vehicle controller or the camera is absent, the object stays put.
 */
#include "src/run/presentation/move_after_car.hpp"

#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/presentation/camera_controller.hpp"
#include "src/world/lane_vehicle_contoller.hpp"

namespace game {

void MoveAfterCar::Update() {
  const GameplayController* run = GameplayController::Instance();
  if (!run || !run->vehicleController) return;
  if (const CameraController* camera = CameraController::Instance())
    GetTransform().SetPosition(camera->GetTransform().Position() + offset);
}

}  // namespace game
