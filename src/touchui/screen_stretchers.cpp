/*
 * Fits a sliced sprite, a box collider or an object's scale to what a tagged camera shows, once
 * when the component starts. FindView supplies the view's width and half height or nothing, and
 * each setter gives up without a change when the view or its target is absent. The setters begin
 * from the target's present size, replace just the axes switched on and write the whole value
 * back.
 */
#include "src/touchui/screen_stretchers.hpp"

#include "engine/render/renderer.hpp"
#include "src/foundation/util/util.hpp"

namespace game {

std::optional<ScreenStretcher::View> ScreenStretcher::FindView() const {
  const engine::Camera* camera = Util::GetCameraWithTag(cameraTag);
  const float width = Util::ScreenWorldWidth(camera);  // logs "Camera is null"
  if (!camera) return std::nullopt;
  if (width < 0.0f) {
    engine::Debug::LogWarning("ScreenStretcher: the camera tagged \"" + cameraTag + "\" of \"" + Name() +
                              "\" is not orthographic; nothing is stretched");
    return std::nullopt;
  }
  return View{width, camera->orthographicSize};
}

void StretchBorderToScreen::SetBorderSizeToScreen() {
  // An assigned sprite wins; otherwise the one found here is kept for later calls.
  if (!boxCollider) boxCollider = GetGameObject().GetComponent<engine::SlicedSprite>();
  engine::SlicedSprite* sprite = boxCollider.Get();
  const auto view = FindView();
  if (!sprite || !view) return;
  engine::Vector2 dimensions = sprite->Dimensions();
  // World units become tenths: a view 20 wide with margin 0.5 gives (20 - 1) x 10 = 190.
  if (axisX) dimensions.x = (view->width - 2.0f * margin.x) * 10.0f;
  if (axisY) dimensions.y = (2.0f * view->halfHeight - 2.0f * margin.y) * 10.0f;
  sprite->SetDimensions(dimensions);
}

void StretchBoxColliderToScreen::SetBorderSizeToScreen() {
  if (!boxCollider) boxCollider = GetGameObject().GetComponent<engine::BoxCollider>();
  engine::BoxCollider* box = boxCollider.Get();
  const auto view = FindView();
  if (!box || !view) return;
  engine::Vector3 size = box->size;
  if (axisX) size.x = view->width - 2.0f * margin.x;
  if (axisY) size.y = 2.0f * view->halfHeight - 2.0f * margin.y;
  // The depth is flattened whichever axes are switched on.
  size.z = 0.0f;
  box->size = size;
}

void StretchScaleToScreen::SetScaleSizeToScreen() {
  const auto view = FindView();
  const auto* renderer = GetGameObject().GetComponent<engine::Renderer>();
  if (!view || !renderer) return;
  engine::Transform& transform = GetTransform();
  const engine::Vector3 scale = transform.LocalScale();
  const engine::Vector3 box = renderer->WorldBounds().Size();
  // World size over local scale is the size at scale 1: 6 wide at scale 2 gives 3, and a view 20
  // wide with margin 1 then needs scale 18 / 3 = 6. The scale of an unrotated parent is part of
  // this unit size, so it is accounted for too.
  const float ux = scale.x != 0.0f ? box.x / scale.x : 0.0f;
  const float uy = scale.y != 0.0f ? box.y / scale.y : 0.0f;
  // Only switched-on axes are tested, since the others are never used as divisors.
  if ((axisX && ux == 0.0f) || (axisY && uy == 0.0f)) {
    engine::Debug::LogWarning("StretchScaleToScreen: \"" + Name() + "\" has a zero size; its scale is kept");
    return;
  }
  engine::Vector3 stretched = scale;
  if (axisX) stretched.x = (view->width - 2.0f * margin.x) / ux;
  if (axisY) stretched.y = (view->halfHeight - 2.0f * margin.y) / uy;
  transform.SetLocalScale(stretched);
}

}  // namespace game
