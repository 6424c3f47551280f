#pragma once

#include "engine/math/quaternion.hpp"

namespace engine {

// rotation.EulerAngles().y bit for bit, without working out the x and z angles: for the cameras
// that follow a heading.
[[nodiscard]] float EulerYaw(Quaternion rotation);

}  // namespace engine
