/*
 * Turns the switch's state into the camera's sideways move type, and does nothing when there are
 * no camera settings.
 */
#include "src/run/presentation/camera_type_command.hpp"

#include "src/run/presentation/camera_settings.hpp"

namespace game {

void CameraTypeCommand::HandleSwitch(Button&, bool state) {
  if (CameraSettings* settings = CameraSettings::Instance())
    settings->moveType = state ? CameraSettings::CameraMoveType::MoveX : CameraSettings::CameraMoveType::FreezeX;
}

}  // namespace game
