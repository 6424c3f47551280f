/*
 * Adapts objects and cameras to the screen at startup. ScreenAspect supplies the shape for
 * AspectScale and HideNarrowAspect, and Cameras supplies the interface camera with which
 * MoveToEdge turns screen pixels into world positions. The sizes are read once, so a later change
 * of resolution is not followed. The remaining components set a material, set a culling mask or
 * pass on a drag event.
 */
#include "src/screens/widgets/screen_fit.hpp"

#include <algorithm>

#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<Cameras> Cameras::instance_;

namespace {
constexpr float kWideAspect = 1.75f;
}  // namespace

float ScreenAspect() {
  const auto w = static_cast<float>(engine::Screen::Width());
  const auto h = static_cast<float>(engine::Screen::Height());
  const float shorter = std::min(w, h);
  // A zero width or height yields 1 instead of a division by zero. 1080 by 1920 and 1920 by 1080
  // both give about 1.78.
  return shorter > 0.0f ? std::max(w, h) / shorter : 1.0f;
}

Cameras* Cameras::Instance() { return CachedInstance(instance_); }

engine::Camera* Cameras::OldMain() {
  const Cameras* cameras = Instance();
  return cameras ? cameras->oldMain.Get() : nullptr;
}

void MoveToEdge::Awake() {
  // Start invokes this handler by name, so the string has to match the one there, and the
  // registration has to come first.
  RegisterMessage("InvokeStart", [this](std::string_view) { InvokeStart(); });
}

void MoveToEdge::Start() { Invoke("InvokeStart", 0.01f); }

void MoveToEdge::InvokeStart() {
  const engine::Camera* cam = Cameras::OldMain();
  const engine::Collider* box = baseCollider.Get();
  engine::Transform& own = GetTransform();
  // Recorded before the check below, so originPos is valid even when the object does not move.
  originPos = own.LocalPosition();
  if (!cam || !box) {
    engine::Debug::LogWarning("MoveToEdge: no interface camera or collider; the object stays where it is");
    return;
  }
  const auto w = static_cast<float>(engine::Screen::Width());
  const auto h = static_cast<float>(engine::Screen::Height());
  // Picks a screen point in pixels, with y counted upwards from the bottom. A single edge needs
  // just one coordinate of it, which is why Top can share a point with TopLeft. Left, Bottom and
  // LeftBottom use the origin.
  switch (destinationEdge) {
    case ScreenEdge::Top:
    case ScreenEdge::TopLeft: edge = {0.0f, h, 0.0f}; break;
    case ScreenEdge::Right:
    case ScreenEdge::RightBottom: edge = {w, 0.0f, 0.0f}; break;
    case ScreenEdge::TopRight: edge = {w, h, 0.0f}; break;
    default: edge = {0.0f, 0.0f, 0.0f}; break;
  }
  const engine::Vector3 world = cam->ScreenToWorldPoint(edge);
  const engine::Vector3 s = box->Bounds().Size();
  const engine::Vector3 c = cam->GetTransform().Position();
  // Moves inwards by half the collider's size and makes the result relative to the camera. With
  // the screen's left edge at x = 5, a width of 2 and the camera at 10, left is 5 + 1 - 10 = -4.
  // The result is used as a local position, so it relies on a parent placed at the camera with no
  // rotation or scale, and on a pivot at the collider's centre.
  const float left = world.x + s.x / 2.0f - c.x;
  const float right = world.x - s.x / 2.0f - c.x;
  const float top = world.y - s.y / 2.0f - c.y;
  const float bottom = world.y + s.y / 2.0f - c.y;
  // Starting from the original position keeps the other axis for single edges, and z throughout.
  tmpWorldPos = originPos;
  switch (destinationEdge) {
    case ScreenEdge::Top: tmpWorldPos.y = top; break;
    case ScreenEdge::Right: tmpWorldPos.x = right; break;
    case ScreenEdge::Left: tmpWorldPos.x = left; break;
    case ScreenEdge::Bottom: tmpWorldPos.y = bottom; break;
    case ScreenEdge::RightBottom: tmpWorldPos = {right, bottom, originPos.z}; break;
    case ScreenEdge::LeftBottom: tmpWorldPos = {left, bottom, originPos.z}; break;
    case ScreenEdge::TopLeft: tmpWorldPos = {left, top, originPos.z}; break;
    case ScreenEdge::TopRight: tmpWorldPos = {right, top, originPos.z}; break;
  }
  own.SetLocalPosition(tmpWorldPos);
}

void AspectScale::Awake() {
  aspect = ScreenAspect();
  // On a 16:9 screen this is 1.778 / 1.333, about 1.333, so an x scale of 1 becomes 1.333. A 4:3
  // screen gives 1 and changes nothing.
  aspectRatio = aspect / origAspect;
  engine::Vector3 scale = GetTransform().LocalScale();
  if (!ignoreX) scale.x *= aspectRatio;
  if (!ignoreY) scale.y *= aspectRatio;
  if (!ignoreZ) scale.z *= aspectRatio;
  destScale = scale;
  GetTransform().SetLocalScale(scale);
}

void HideNarrowAspect::Awake() {
  // 16:10 (1.6) is switched off; 16:9 (about 1.78) and exactly 1.75 stay.
  if (ScreenAspect() < kWideAspect) GetGameObject().SetActive(false);
}

void MaterialLoader::Awake() {
  if (engine::Renderer* renderer = GetGameObject().GetComponent<engine::Renderer>()) renderer->SetSharedMaterial(material);
}

void SetCullingMask::Start() {
  engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>();
  if (!camera) return;
  int mask = 0;
  // A shift by a negative count or by 32 and more is undefined for a 32-bit int, hence the range
  // check.
  if (TouchObserver::buttonLayer >= 0 && TouchObserver::buttonLayer < 32) mask |= 1 << TouchObserver::buttonLayer;
  if (const int gui = engine::LayerMask::NameToLayer(Layers::GUI); gui >= 0) mask |= 1 << gui;
  // Replaces the camera's former mask. If neither layer is valid the mask is 0 and no layer is
  // drawn.
  camera->cullingMask = mask;
}

void ScrollerHelper::OnBeginDrag(const engine::PointerEventData& data) {
  for (const auto& callback : onBeginDrag)
    if (callback) callback(data);
}

}  // namespace game
