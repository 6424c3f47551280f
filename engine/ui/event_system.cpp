/*
 * Finds which object and button lie under a screen point, and drives the input module once per
 * frame. RaycastTarget walks the enabled canvases in registry order and keeps the last object that
 * takes the hit, so what is drawn on top wins. ButtonAt starts from that object and climbs towards
 * its canvas.
 */
#include "engine/ui/event_system.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen_rect.hpp"
#include "engine/ui/standalone_input_module.hpp"
#include "engine/ui/ui_registry.hpp"

namespace engine {

namespace {

bool HidesFromHits(const GameObject& object) {
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
    if (!group->blocksRaycasts) return true;
  return false;
}

bool TakesHit(const GameObject& object, Vector2 point) {
  for (const Image* image : object.GetComponents<Image>()) {
    if (!image->raycastTarget || !image->Enabled()) continue;
    // An image on an object without a RectTransform has no area here and is never hit.
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect && ScreenRectOf(*rect).Contains(point)) return true;
  }
  return false;
}

// Walks in drawing order; the last object that takes the hit wins.
void Visit(GameObject& object, Vector2 point, GameObject*& hit) {
  // Returning skips the children too, so ActiveSelf is enough: the walk starts at an active canvas
  // and an inactive ancestor would already have ended it.
  if (!object.ActiveSelf() || HidesFromHits(object)) return;
  if (TakesHit(object, point)) hit = &object;
  for (Transform* child : object.GetTransform().Children()) Visit(child->GetGameObject(), point, hit);
}

}  // namespace

EventSystem* EventSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetModule<UiRegistry>().Current() : nullptr;
}

void EventSystem::OnEnable() { Engine::Current().GetModule<UiRegistry>().Add(*this); }
void EventSystem::OnDisable() { Engine::Current().GetModule<UiRegistry>().Remove(*this); }

void EventSystem::Update() {
  if (Current() != this) return;
  // Looked up again on later frames while none is found, so a module added afterwards is still
  // picked up.
  if (!module_) module_ = GetGameObject().GetComponent<StandaloneInputModule>();
  if (StandaloneInputModule* module = module_.Get(); module && module->IsActiveAndEnabled()) module->Process();
}

GameObject* EventSystem::RaycastTarget(Vector2 screenPoint) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  GameObject* hit = nullptr;
  for (const Ref<Canvas>& each : engine->GetModule<UiRegistry>().Canvases()) {
    Canvas* canvas = each.Get();
    if (canvas && canvas->IsActiveAndEnabled()) Visit(canvas->GetGameObject(), screenPoint, hit);
  }
  return hit;
}

Button* EventSystem::ButtonAt(Vector2 screenPoint) {
  GameObject* hit = RaycastTarget(screenPoint);
  for (Transform* at = hit ? &hit->GetTransform() : nullptr; at; at = at->Parent()) {
    if (Button* button = at->GetGameObject().GetComponent<Button>()) return button;
    // Tested after the Button lookup, so a button on the canvas object itself still counts.
    if (at->GetGameObject().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace engine
