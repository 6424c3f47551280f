#include "app/finger.hpp"

#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/input/input_receiver.hpp"

namespace app {

// The driving controller announces its start just before it subscribes to the touch area, in the
// same start call, so from the next frame on a press is heard.
Finger::Finger()
    : started_(game::PlayerVehicleController::OnLevelStarted.Subscribe([this] {
        // A new run (a restart loads a new scene) has heard no press yet: a finger still held
        // comes down again on its touch area at the next press.
        runListens_ = true;
        holding_ = false;
      })) {}

void Finger::Press(bool hold) {
  if (hold == holding_ || !runListens_) return;
  game::InputReceiver* receiver = game::InputReceiver::Instance();
  if (!receiver) return;
  holding_ = hold;
  if (hold) {
    receiver->TouchDown();
  } else {
    receiver->TouchUp();
  }
}

}  // namespace app
