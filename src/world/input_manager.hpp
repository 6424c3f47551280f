#pragma once

#include "engine/engine.hpp"

namespace game {

// The steering source of the lane-switching vehicle.
enum class SteerType { Buttons = 0, Accelerometer = 1 };

// The lane-block world's input manager: where the lane-switching vehicle takes its steering
// from. With `Accelerometer` the steering comes from the device tilt, otherwise from the
// on-screen steering control.
class InputManager : public engine::Component {
 public:
  // The scene's input manager, found on first use and cached; null while there is none.
  static InputManager* Instance();
  static void ResetForTests() { instance_ = nullptr; }

  game::SteerType SteerType = game::SteerType::Buttons;

 private:
  static engine::Ref<InputManager> instance_;
};

}  // namespace game
