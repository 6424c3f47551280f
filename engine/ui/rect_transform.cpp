/*
 * Turns anchors, pivot, size delta and anchored position into a local position and passes changes
 * down the hierarchy. The setters end in PlaceAt, which writes the transform and then has the
 * child rectangles place themselves, so resizing a parent also moves what is nested in it. Sizes
 * are not stored: Size works them out from the parents on each call.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {

class CanvasLayout final : public EngineModule {
 public:
  explicit CanvasLayout(Engine&) {}
  int updates = 0;
};

float Between(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect();
  const Vector2 parentSize = parent ? parent->Size() : Vector2::Zero();
  return {sizeDelta_.x + (anchorMax_.x - anchorMin_.x) * parentSize.x,
          sizeDelta_.y + (anchorMax_.y - anchorMin_.y) * parentSize.y};
}

Rect RectTransform::GetRect() const {
  const Vector2 size = Size();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::ReferencePoint() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return Vector2::Zero();
  const Rect area = parent->GetRect();
  // In a parent 200 wide with pivot 0.5, area.x is -100; anchors at 0.25 and 0.75 with this
  // element's pivot at 0 give -100 + 200 * 0.25 = -50.
  return {area.x + area.width * Between(anchorMin_.x, anchorMax_.x, pivot_.x),
          area.y + area.height * Between(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

Vector2 RectTransform::AnchoredPosition() const {
  const Vector3 local = GetTransform().LocalPosition();
  // Not moved since the last placement, so the stored value holds. The reference point may have
  // shifted since then with the parent's size, and subtracting it would give a different offset.
  if (local.x == placed_.x && local.y == placed_.y) return anchoredPosition_;
  const Vector2 reference = ReferencePoint();
  return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::PlaceAt(Vector2 anchoredPosition) {
  Transform& transform = GetTransform();
  const Vector2 reference = ReferencePoint();
  const Vector3 local = transform.LocalPosition();
  anchoredPosition_ = anchoredPosition;
  // Remembered exactly as written to the transform, since AnchoredPosition compares with == to
  // notice a direct move.
  placed_ = {reference.x + anchoredPosition.x, reference.y + anchoredPosition.y};
  transform.SetLocalPosition({placed_.x, placed_.y, local.z});
  PlaceChildren();
}

void RectTransform::PlaceChildren() {
  for (Transform* child : GetTransform().Children())
    if (auto* rect = child->GetGameObject().GetComponent<RectTransform>()) rect->Place();
}

void RectTransform::Place() { PlaceAt(AnchoredPosition()); }

void RectTransform::SetAnchoredPosition(Vector2 position) { PlaceAt(position); }

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, anchorMax_); }

void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  // Read before the anchors change: for a directly moved transform the value is derived from the
  // old reference point.
  const Vector2 kept = AnchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  PlaceAt(kept);
}

void RectTransform::SetPivot(Vector2 pivot) {
  const Vector2 kept = AnchoredPosition();
  pivot_ = pivot;
  PlaceAt(kept);
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
  const Vector2 kept = AnchoredPosition();
  sizeDelta_ = sizeDelta;
  PlaceAt(kept);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
  const Rect area = GetRect();
  const Transform& transform = GetTransform();
  corners[0] = transform.TransformPoint({area.XMin(), area.YMin(), 0.0f});
  corners[1] = transform.TransformPoint({area.XMin(), area.YMax(), 0.0f});
  corners[2] = transform.TransformPoint({area.XMax(), area.YMax(), 0.0f});
  corners[3] = transform.TransformPoint({area.XMax(), area.YMin(), 0.0f});
}

void ForceUpdateCanvases() {
  Engine& engine = Engine::Current();
  ++engine.GetModule<CanvasLayout>().updates;
  for (const auto& object : engine.Objects()) {
    if (!object || object->IsDestroyRequested()) continue;
    RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect) continue;
    // A rectangle under a plain object is placed from here, because PlaceChildren does not descend
    // through objects without a RectTransform.
    Transform* parent = object->GetTransform().Parent();
    if (parent && parent->GetGameObject().GetComponent<RectTransform>()) continue;  // placed by its parent
    rect->Place();
  }
}

int CanvasUpdateCount() { return Engine::Current().GetModule<CanvasLayout>().updates; }

}  // namespace engine
