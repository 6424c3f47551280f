/*
 * Computes where a UI element lies in screen pixels from its anchors, pivot, offset and local
 * scale. ScreenRectOf asks ContentRectOf for the area it is laid out in, which calls back into
 * ScreenRectOf for a parent rectangle, so the two climb together until a canvas or the top of the
 * hierarchy yields the whole screen.
 */
#include "engine/ui/screen_rect.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

ScreenRect WholeScreen() {
  return {Vector2::Zero(), Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()))};
}

// The rectangle the children of `transform` are laid out in.
ScreenRect ContentRectOf(const Transform* transform) {
  for (const Transform* at = transform; at; at = at->Parent()) {
    const GameObject& object = at->GetGameObject();
    if (object.GetComponent<Canvas>()) return WholeScreen();
    if (const auto* rect = object.GetComponent<RectTransform>()) return ScreenRectOf(*rect);
  }
  return WholeScreen();
}

}  // namespace

ScreenRect ScreenRectOf(const RectTransform& rect) {
  const Transform& transform = rect.GetTransform();
  // A canvas fills the screen whatever its own anchors and size say.
  if (rect.GetGameObject().GetComponent<Canvas>()) return WholeScreen();
  const ScreenRect parent = ContentRectOf(transform.Parent());
  // On one axis, a parent from 0 to 800, anchors and pivot at 0.5, size delta 100, anchored
  // position 10 and scale 2 put the pivot at 410 and the edges at 410 - 100 = 310 and 410 + 100 =
  // 510.
  const Vector2 span = parent.Size();
  const Vector2 anchorMin{parent.min.x + span.x * rect.AnchorMin().x, parent.min.y + span.y * rect.AnchorMin().y};
  const Vector2 anchorMax{parent.min.x + span.x * rect.AnchorMax().x, parent.min.y + span.y * rect.AnchorMax().y};
  const Vector2 size = anchorMax - anchorMin + rect.SizeDelta();
  const Vector2 anchorPoint{anchorMin.x + (anchorMax.x - anchorMin.x) * rect.Pivot().x,
                            anchorMin.y + (anchorMax.y - anchorMin.y) * rect.Pivot().y};
  const Vector2 pivot = anchorPoint + rect.AnchoredPosition();
  const Vector3 scale = transform.LocalScale();
  const Vector2 scaled{size.x * scale.x, size.y * scale.y};
  ScreenRect out{{pivot.x - scaled.x * rect.Pivot().x, pivot.y - scaled.y * rect.Pivot().y},
                 {pivot.x + scaled.x * (1.0f - rect.Pivot().x), pivot.y + scaled.y * (1.0f - rect.Pivot().y)}};
  // A negative scale mirrors the rectangle; keep min below max.
  if (out.min.x > out.max.x) std::swap(out.min.x, out.max.x);
  if (out.min.y > out.max.y) std::swap(out.min.y, out.max.y);
  return out;
}

}  // namespace engine
