#pragma once

#include "engine/math/quaternion.hpp"

namespace engine {

// The x and z Euler angles of a rotation, in degrees in [0, 360).
struct PitchRoll {
  float x = 0.0f;
  float z = 0.0f;
};

// rotation.EulerAngles().x and .z bit for bit, without working out the y angle: for the parts
// that keep their pitch and roll and take a new heading.
[[nodiscard]] PitchRoll EulerPitchRoll(Quaternion rotation);

}  // namespace engine
