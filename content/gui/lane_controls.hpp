#pragma once

namespace game {
class BulletManager;
class ButtonSteer;
}  // namespace game

namespace content {

// Names of the lane world's on-screen controls, which the player looks up.
inline constexpr const char* kSteerLeftName = "SteerLeft";
inline constexpr const char* kSteerRightName = "SteerRight";
inline constexpr const char* kFireName = "Fire";
inline constexpr const char* kJumpName = "Jump";
inline constexpr const char* kThrottleName = "Throttle";
inline constexpr const char* kSteerTypeName = "SteerType";

// The lane world's on-screen driving controls on the world-space GUI rig (built here too):
// - the steering buttons (held): down sets the steering control's target to -1 (left) or +1
//   (right), up sets it back to 0;
// - the fire button (held): down starts the gun's firing, up stops it;
// - the jump and throttle buttons, each followed by its hold control;
// - the steering-type switch (off: buttons, on: the accelerometer).
void BuildLaneControls(game::ButtonSteer& steer, game::BulletManager& gun);

}  // namespace content
