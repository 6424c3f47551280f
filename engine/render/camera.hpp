#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/ray.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class RenderTexture;

// A camera: orthographic or perspective projection of the scene onto the screen, looking along
// its object's forward axis. Only the projection maths is simulated; nothing is rendered.
// Enabled cameras on active objects are listed by the engine in creation order, so finding one
// by tag is no scene search.
class Camera final : public Component {
 public:
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
  float fieldOfView = 60.0f;      // vertical view angle in degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // The layers the camera draws, one bit per layer (recorded; every layer by default).
  int cullingMask = -1;
  // What a render fills the view with, since no geometry is drawn.
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  // The render target; null renders to the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  // Renders the view once into the target (if any) and counts the render.
  void Render();
  [[nodiscard]] int RenderCount() const { return renderCount_; }

  // The main camera: the first enabled camera on an active object tagged "MainCamera"; null
  // when there is none.
  [[nodiscard]] static Camera* Main();
  // The first enabled camera on an active object with `tag`, or null.
  [[nodiscard]] static Camera* FirstWithTag(std::string_view tag);
  // Every enabled camera on an active object, in creation order.
  [[nodiscard]] static std::span<Camera* const> AllCameras();

  // Width over height of the screen in pixels; 1 for an empty screen.
  [[nodiscard]] float Aspect() const;
  // The world point under the screen point (x, y in pixels from the bottom-left corner) at
  // `screen.z` world units in front of the camera. The camera's scale is ignored.
  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // The ray from the near plane through the screen point (z ignored): along the camera's
  // forward axis for an orthographic camera, from the camera's position outwards for a
  // perspective one.
  [[nodiscard]] Ray ScreenPointToRay(Vector3 screen) const;
  // The screen point (pixels from the bottom-left corner) of a world point; z is its distance in
  // front of the camera. The inverse of ScreenToWorldPoint.
  [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int renderCount_ = 0;
};

}  // namespace engine
