#pragma once

#include "app/command_line.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"

namespace game {
class ButtonSteer;
class VehicleBehaviour;
}  // namespace game

namespace app {

// The headless player's hands in the lane-block world: with `auto` it steers toward a lane clear
// ahead and fires while a target is ahead in its lane; `hold` only fires; `release` touches
// nothing. Steering goes through the steering buttons' control or, with tilt, the accelerometer
// after switching the steering type. It also watches the bike's sideways offset for lane
// changes.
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

  InputMode input_;
  SteerMode steer_;
  engine::Ref<game::VehicleBehaviour> bike_;
  engine::Ref<engine::SliderJoint> slider_;
  engine::Ref<game::ButtonSteer> steerControl_;
  int mask_ = 0;
  int lane_ = -1;
  int changedFrom_ = -1;
  int steering_ = 0;
  int firingChange_ = 0;
  bool shooting_ = false;
};

}  // namespace app
