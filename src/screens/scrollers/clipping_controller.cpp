/*
 * Rescales the listed elements each frame by their own local y plus the list's, so an element
 * flattens as scrolling carries it away from the centre line.
 */
#include "src/screens/scrollers/clipping_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<ClippingController> ClippingController::instance_;

ClippingController* ClippingController::Instance() { return CachedInstance(instance_); }

float ClippingController::HeightFactor(float y) {
  // At y = 19.5 the factor is 4.4 - 3.9 = 0.5.
  return engine::Mathf::Clamp01(4.4f - 0.2f * engine::Mathf::Abs(y));
}

void ClippingController::Update() {
  // Switched off, the elements keep the last scale written to them.
  if (!clippingEnabled) return;
  const engine::Transform* list = scrolledListParent.Get();
  const float listY = list ? list->LocalPosition().y : 0.0f;
  for (const engine::Ref<engine::Transform>& each : elements) {
    engine::Transform* element = each.Get();
    if (!element) continue;
    targetScaleFactor = HeightFactor(element->LocalPosition().y + listY);
    targetScale = {1.0f, targetScaleFactor, 1.0f};
    element->SetLocalScale(targetScale);
  }
}

}  // namespace game
