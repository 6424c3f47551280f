#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// A camera: orthographic or perspective projection of the scene onto the screen, looking along
// its object's forward axis. Only the projection maths is simulated; nothing is rendered.
class Camera final : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
  float fieldOfView = 60.0f;      // vertical view angle in degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // Width over height of the screen in pixels; 1 for an empty screen.
  [[nodiscard]] float Aspect() const;
  // The world point under the screen point (x, y in pixels from the bottom-left corner) at
  // `screen.z` world units in front of the camera. The camera's scale is ignored.
  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

}  // namespace engine
