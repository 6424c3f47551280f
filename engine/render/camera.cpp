/*
 * Maps screen pixels to world positions using the camera's pose and projection settings, and
 * reduces a render to clearing the target; screen size is read afresh on each call, so results
 * follow a resize.
 */
#include "engine/render/camera.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/render_texture.hpp"

namespace engine {

float Camera::Aspect() const {
  const InputState& screen = Engine::Current().GetInput();
  if (screen.ScreenWidth() <= 0 || screen.ScreenHeight() <= 0) return 1.0f;
  return static_cast<float>(screen.ScreenWidth()) / static_cast<float>(screen.ScreenHeight());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const InputState& input = Engine::Current().GetInput();
  // An empty dimension becomes 1 so the divisions below stay finite.
  const float width = input.ScreenWidth() > 0 ? static_cast<float>(input.ScreenWidth()) : 1.0f;
  const float height = input.ScreenHeight() > 0 ? static_cast<float>(input.ScreenHeight()) : 1.0f;
  // Normalised device coordinates, -1 .. 1 across the screen.
  const float nx = screen.x / width * 2.0f - 1.0f;
  const float ny = screen.y / height * 2.0f - 1.0f;
  // Perspective extent grows with depth: 60 degrees at z = 10 gives tan(30°) * 10, about 5.77; at
  // z = 0 every pixel maps to the camera's position.
  const float halfHeight =
      orthographic ? orthographicSize : Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * screen.z;
  const Vector3 local{nx * halfHeight * Aspect(), ny * halfHeight, screen.z};
  const Transform& transform = GetTransform();
  return transform.Position() + transform.Rotation() * local;
}

void Camera::Render() {
  // Counts even without a target.
  ++renderCount_;
  if (targetTexture) targetTexture->Clear(backgroundColor);
}

}  // namespace engine
