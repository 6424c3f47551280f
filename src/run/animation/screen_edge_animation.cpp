/*
 * Works out where an element stands when it is just outside or just inside an edge of an
 * orthographic view, and slides it between those places with the inherited tween. HiddenPosition
 * does the geometry from the camera, the screen's aspect and the element's bounds, and
 * ShownPosition steps inward from its result. Play jumps to the hidden place before sliding in,
 * while Hide starts from wherever the element is.
 */
#include "src/run/animation/screen_edge_animation.hpp"

#include "engine/physics/collider.hpp"
#include "engine/render/renderer.hpp"

namespace game {

using engine::Vector3;

namespace {
// Points outward through the edge. The zero component later marks the axis on which the element
// keeps its own coordinate.
Vector3 Direction(OffscreenPlacement placement) {
  switch (placement) {
    case OffscreenPlacement::Top: return {0.0f, 1.0f, 0.0f};
    case OffscreenPlacement::Right: return {1.0f, 0.0f, 0.0f};
    case OffscreenPlacement::Bottom: return {0.0f, -1.0f, 0.0f};
    case OffscreenPlacement::Left: return {-1.0f, 0.0f, 0.0f};
  }
  return {};
}
}  // namespace

// Searches by tag only when the cached reference gives nothing; the result can still be null.
engine::Camera* ScreenEdgeAnimation::CameraGUI() {
  if (engine::Camera* camera = cameraGUI_.Get()) return camera;
  engine::GameObject* tagged = engine::GameObject::FindWithTag("GUICamera");
  if (!tagged) tagged = engine::GameObject::FindWithTag("MainCamera");
  cameraGUI_ = tagged ? tagged->GetComponent<engine::Camera>() : nullptr;
  return cameraGUI_.Get();
}

engine::Bounds ScreenEdgeAnimation::ElementBounds() const {
  if (animateByCollider) {
    if (const engine::Collider* collider = GetGameObject().GetComponent<engine::Collider>()) return collider->Bounds();
  } else if (const engine::Renderer* renderer = GetGameObject().GetComponent<engine::Renderer>()) {
    return renderer->WorldBounds();
  }
  // Without the wanted component the element counts as a point at its own position.
  return engine::Bounds(GetTransform().Position(), Vector3::Zero());
}

Vector3 ScreenEdgeAnimation::HiddenPosition(OffscreenPlacement placement) {
  const engine::Camera* camera = CameraGUI();
  const Vector3 own = GetTransform().Position();
  if (!camera) return own;
  const engine::Bounds bounds = ElementBounds();
  // Corrects for a pivot that is not at the centre of the bounds, which would otherwise shift the
  // element against the edge.
  const Vector3 off = own - bounds.center;
  const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
  // Half the view plus half the element. With an orthographic size of 5, an aspect of 2 and
  // extents of 1, this gives (11, 6), so Top puts the bounds' centre 6 above the camera.
  const Vector3 s{bounds.extents.x + aspect * camera->orthographicSize, bounds.extents.y + camera->orthographicSize, 0.0f};
  const Vector3 d = Direction(placement);
  const engine::Transform& view = camera->GetTransform();
  Vector3 hidden = view.Position() + off + Vector3{d.x * s.x, d.y * s.y, 0.0f};
  hidden.z = view.Position().z + guiZPosition - view.LocalPosition().z;
  if (d.x == 0.0f) hidden.x = own.x;
  if (d.y == 0.0f) hidden.y = own.y;
  offscreenPosition = hidden;
  return hidden;
}

Vector3 ScreenEdgeAnimation::ShownPosition(OffscreenPlacement placement) {
  const Vector3 size = ElementBounds().Size();
  const Vector3 d = Direction(placement);
  // In the same example the centre goes from 6 to 4, so the element's outer side lies on the edge
  // at 5.
  return HiddenPosition(placement) - Vector3{d.x * size.x, d.y * size.y, 0.0f};
}

void ScreenEdgeAnimation::Start() {
  static_cast<void>(CameraGUI());
  if (setOffscreenAtStart) SetToPosition(offscreenPlacement);
}

void ScreenEdgeAnimation::SetToPosition(OffscreenPlacement placement) { GetTransform().SetPosition(HiddenPosition(placement)); }

void ScreenEdgeAnimation::Play(OffscreenPlacement placementFrom) {
  SetToPosition(placementFrom);
  const Vector3 shown = ShownPosition(placementFrom);
  Play(GetTransform().LocalPosition(), shown, animationParameters.time, animationParameters.ease, false);
}

void ScreenEdgeAnimation::Hide(OffscreenPlacement placementTo) {
  // The general move converts the world finish into the parent's space.
  Play(GetTransform().LocalPosition(), HiddenPosition(placementTo), animationParameters.time, animationParameters.ease,
       false);
}

void ScreenEdgeAnimation::PlaceOnScreen() { GetTransform().SetPosition(ShownPosition(offscreenPlacement)); }

void ScreenEdgeAnimation::ResetAnimation() {
  // The tween has to end first, or it would go on moving the element away from the hidden
  // position.
  Stop();
  SetToPosition(offscreenPlacement);
}

}  // namespace game
