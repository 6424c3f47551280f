/*
 * Places an object against the edges of a camera's view. On start it first measures the object's
 * world box and then moves the object, in that order, since the move relies on the box's centre
 * and extents. Each placement becomes a pair of signs, so one formula serves edges and corners
 * alike.
 */
#include "src/touchui/cornered_element.hpp"

#include "engine/render/camera.hpp"
#include "src/foundation/util/util.hpp"

namespace game {

namespace {

// The sign gives the side on each axis: 1 is top or right, -1 is bottom or left, and 0 leaves that
// axis where it is.
struct Factors {
  float vertical;
  float horizontal;
};

Factors FactorsOf(CorneredElement::ScreenPlacement placement) {
  using P = CorneredElement::ScreenPlacement;
  switch (placement) {
    case P::Top: return {1, 0};
    case P::Right: return {0, 1};
    case P::Bottom: return {-1, 0};
    case P::Left: return {0, -1};
    case P::TopLeft: return {1, -1};
    case P::TopRight: return {1, 1};
    case P::BottomLeft: return {-1, -1};
    case P::BottomRight: return {-1, 1};
  }
  return {1, 1};
}

}  // namespace

void CorneredElement::Start() {
  CalculateBounds();
  PlaceInCorner();
}

void CorneredElement::CalculateBounds() {
  engine::GameObject& object = GetGameObject();
  if (placeByCollider) {
    if (const auto* box = object.GetComponent<engine::Collider>()) bounds = box->Bounds();
    return;
  }
  std::vector<engine::Renderer*> renderers = object.GetComponentsInChildren<engine::Renderer>();
  // The object's own renderer may already be in the list; adding it twice does not change the box.
  if (auto* own = object.GetComponent<engine::Renderer>()) renderers.push_back(own);
  if (renderers.empty()) return;
  // Seeds the box with a real renderer, so the previous value of `bounds` does not widen it.
  bounds = renderers.front()->WorldBounds();
  for (std::size_t i = 1; i < renderers.size(); ++i) bounds.Encapsulate(renderers[i]->WorldBounds());
}

void CorneredElement::PlaceInCorner() {
  const engine::Camera* camera = Util::GetCameraWithTag(camerasTag);
  if (!camera) return;
  const float h = camera->orthographicSize;
  const float ratio = camera->Aspect();
  engine::Transform& own = GetTransform();
  const bool local = setLocalPosition && own.Parent();
  const engine::Vector3 cameraAt = camera->GetTransform().Position();
  // A local position is measured from the parent, so the view's centre counts as 0 there. Without
  // a parent the camera's position is used even when setLocalPosition is on.
  const float cx = local ? 0.0f : cameraAt.x;
  const float cy = local ? 0.0f : cameraAt.y;
  const Factors f = FactorsOf(placement);
  engine::Vector2 m = margin;
  if (scaleMarginWithTransform) m = {margin.x * own.LocalScale().x, margin.y * own.LocalScale().y};
  const engine::Vector3 e = ignoreObjectSize ? engine::Vector3::Zero() : bounds.extents;
  const engine::Vector3 world = own.Position();
  const engine::Vector3 localAt = own.LocalPosition();
  float targetY = setLocalPosition ? localAt.y : world.y;
  float referenceY = world.y;
  if (f.vertical != 0.0f) {
    targetY = cy + f.vertical * (h - m.y - e.y);
    referenceY = bounds.center.y;
  }
  float targetX = setLocalPosition ? localAt.x : world.x;
  float referenceX = world.x;
  if (f.horizontal != 0.0f) {
    // With size 5, aspect 1.5, margin 0.5 and extent 1, the right side puts the box centre at 7.5
    // - 0.5 - 1 = 6 from the view's centre.
    targetX = cx + f.horizontal * (h * ratio - m.x - e.x);
    referenceX = bounds.center.x;
  }
  // Adds the offset from box centre to pivot. If the pivot is at 2 and the box centre at 2.25, a
  // target of 6 puts the pivot at 5.75. On an axis with factor 0 the reference is the pivot
  // itself, so the offset is 0.
  const engine::Vector3 v = engine::Vector3{targetX, targetY, 0.0f} + (world - engine::Vector3{referenceX, referenceY, 0.0f});
  if (setLocalPosition) {
    own.SetLocalPosition({v.x, v.y, localAt.z});
  } else {
    own.SetPosition({v.x, v.y, world.z});
  }
}

}  // namespace game
