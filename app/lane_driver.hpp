#pragma once

#include <array>

#include "app/command_line.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"

namespace game {
class VehicleBehaviour;
}  // namespace game

namespace app {

// The headless player's hands in the lane-block world: with `auto` it steers toward a lane clear
// ahead and fires while a target is ahead in its lane; `hold` only fires; `release` touches
// nothing. It plays through the scene's on-screen controls as a finger would, through the touch
// input: it holds the left or right steering button, or the fire button, while it steers or
// fires; with tilt it taps the steering-type switch once and then tilts the device. Its hands
// come down from the second frame on, once the controls have taken their places on the screen.
// It also watches the bike's sideways offset for lane changes.
class LaneDriver {
 public:
  LaneDriver(InputMode input, SteerMode steer) : input_(input), steer_(steer) {}

  // Finds the bike, its slider and the steering control of the loaded lane world.
  void Attach();
  // Before a frame: the input for it.
  void Act();
  // After a frame: the lane the bike's model is in now; -1 before the first reading.
  // `changedFrom` is the lane before when it changed this frame, else -1.
  void Observe();

  [[nodiscard]] int Lane() const { return lane_; }
  [[nodiscard]] int ChangedFrom() const { return changedFrom_; }
  // Firing switched on (+1) or off (-1) by the last Act, else 0.
  [[nodiscard]] int FiringChange() const { return firingChange_; }

 private:
  [[nodiscard]] float ClearAhead(float offset) const;
  void Steer(int direction);
  void Shoot(bool shooting);
  // Puts finger `finger` down on its control, or lifts it.
  void Touch(int finger, bool down);

  InputMode input_;
  SteerMode steer_;
  engine::Ref<game::VehicleBehaviour> bike_;
  engine::Ref<engine::SliderJoint> slider_;
  engine::Ref<engine::Camera> guiCamera_;
  std::array<engine::Ref<engine::GameObject>, 5> controls_;  // by finger
  int mask_ = 0;
  int lane_ = -1;
  int changedFrom_ = -1;
  int steering_ = 0;
  int firingChange_ = 0;
  bool shooting_ = false;
  int frames_ = 0;        // Act calls so far
  int switchTap_ = 0;     // tilt: 0 to tap the steering-type switch, 1 lifting, 2 done
};

}  // namespace app
