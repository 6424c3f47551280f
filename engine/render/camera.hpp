#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class RenderTexture;

// A camera: orthographic or perspective projection of the scene onto the screen, looking along
// its object's forward axis. Only the projection maths is simulated; nothing is rendered.
class Camera final : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
  float fieldOfView = 60.0f;      // vertical view angle in degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // What a render fills the view with, since no geometry is drawn.
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  // The render target; null renders to the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  // Renders the view once into the target (if any) and counts the render.
  void Render();
  [[nodiscard]] int RenderCount() const { return renderCount_; }

  // Width over height of the screen in pixels; 1 for an empty screen.
  [[nodiscard]] float Aspect() const;
  // The world point under the screen point (x, y in pixels from the bottom-left corner) at
  // `screen.z` world units in front of the camera. The camera's scale is ignored.
  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;

 private:
  int renderCount_ = 0;
};

}  // namespace engine
