#include "engine/render/camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/render_texture.hpp"

namespace engine {

namespace {

// The enabled cameras of the live engine, kept in creation order.
class CameraList final : public EngineModule {
 public:
  explicit CameraList(Engine&) { cameras.reserve(8); }
  std::vector<Camera*> cameras;
};

std::vector<Camera*>& Cameras() { return Engine::Current().GetModule<CameraList>().cameras; }

}  // namespace

void Camera::OnEnable() {
  std::vector<Camera*>& cameras = Cameras();
  const auto at = std::lower_bound(cameras.begin(), cameras.end(), this,
                                   [](const Camera* a, const Camera* b) { return a->Serial() < b->Serial(); });
  if (at == cameras.end() || *at != this) cameras.insert(at, this);
}

void Camera::OnDisable() { std::erase(Cameras(), this); }

std::span<Camera* const> Camera::AllCameras() { return Cameras(); }

Camera* Camera::FirstWithTag(std::string_view tag) {
  for (Camera* camera : Cameras())
    if (camera->GetGameObject().CompareTag(tag)) return camera;
  return nullptr;
}

Camera* Camera::Main() { return FirstWithTag("MainCamera"); }

float Camera::Aspect() const {
  const InputState& screen = Engine::Current().GetInput();
  if (screen.ScreenWidth() <= 0 || screen.ScreenHeight() <= 0) return 1.0f;
  return static_cast<float>(screen.ScreenWidth()) / static_cast<float>(screen.ScreenHeight());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const InputState& input = Engine::Current().GetInput();
  const float width = input.ScreenWidth() > 0 ? static_cast<float>(input.ScreenWidth()) : 1.0f;
  const float height = input.ScreenHeight() > 0 ? static_cast<float>(input.ScreenHeight()) : 1.0f;
  // Normalised device coordinates, -1 .. 1 across the screen.
  const float nx = screen.x / width * 2.0f - 1.0f;
  const float ny = screen.y / height * 2.0f - 1.0f;
  const float halfHeight =
      orthographic ? orthographicSize : Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * screen.z;
  const Vector3 local{nx * halfHeight * Aspect(), ny * halfHeight, screen.z};
  const Transform& transform = GetTransform();
  return transform.Position() + transform.Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const InputState& input = Engine::Current().GetInput();
  const float width = input.ScreenWidth() > 0 ? static_cast<float>(input.ScreenWidth()) : 1.0f;
  const float height = input.ScreenHeight() > 0 ? static_cast<float>(input.ScreenHeight()) : 1.0f;
  const Transform& transform = GetTransform();
  const Vector3 local = Quaternion::Inverse(transform.Rotation()) * (world - transform.Position());
  const float halfHeight =
      orthographic ? orthographicSize : Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * local.z;
  if (halfHeight == 0.0f) return {width * 0.5f, height * 0.5f, local.z};
  const float nx = local.x / (halfHeight * Aspect());
  const float ny = local.y / halfHeight;
  return {(nx + 1.0f) * 0.5f * width, (ny + 1.0f) * 0.5f * height, local.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  if (orthographic) return {nearPoint, GetTransform().Forward()};
  const Vector3 direction = (nearPoint - GetTransform().Position()).Normalized();
  return {nearPoint, direction == Vector3::Zero() ? GetTransform().Forward() : direction};
}

void Camera::Render() {
  ++renderCount_;
  if (targetTexture) targetTexture->Clear(backgroundColor);
}

}  // namespace engine
