/*
 * Finds the button under a touch by casting a ray from the GUI camera, and delivers the press and
 * later the release to it. The observer's Awake picks the layer that buttons take on in their
 * Start, so it has to run first. A press stores the collider it hit under the finger's key, and
 * the release looks it up there, so it reaches the same object wherever the finger has gone. Mouse
 * and touch input share this path and differ just in the source of position and key.
 */
#include "src/touchui/touch_observer.hpp"

#include <algorithm>

#include "engine/physics/physics.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/screens/button_effect.hpp"

namespace game {

int TouchObserver::buttonLayer = 0;
engine::Ref<TouchObserver> TouchObserver::instance_;

TouchObserver* TouchObserver::Instance() { return CachedInstance(instance_); }

void TouchObserver::ResetForTests() {
  instance_ = nullptr;
  buttonLayer = 0;
}

void TouchObserver::Awake() {
  engine::Input::SetMultiTouchEnabled(true);
  // The first layer without a name becomes the buttons' own. If every layer is named, buttonLayer
  // keeps its earlier value.
  for (int layer = 0; layer < engine::LayerNames::kCount; ++layer)
    if (engine::LayerMask::LayerToName(layer).empty()) {
      buttonLayer = layer;
      break;
    }
}

void TouchObserver::RegisterButton(ButtonObserver& button) {
  registeredButtons_.emplace_back(&button);
  // Such a button still receives touches; it is merely not announced to listeners, here or when it
  // leaves.
  if (!button.dontSearchThisButton) RegisteredButtonEvent.Raise(button);
}

void TouchObserver::UnregisterButton(ButtonObserver& button) {
  std::erase(registeredButtons_, engine::Ref<ButtonObserver>(&button));
  if (!button.dontSearchThisButton) UnregisteredButtonEvent.Raise(button);
}

void TouchObserver::SendTouchSignals(const engine::Touch& touch) {
  SignalsAt({touch.position.x, touch.position.y, 0.0f}, touch.fingerId);
}

void TouchObserver::SendTouchSignalsEditor(int source) { SignalsAt(engine::Input::MousePosition(), source); }

void TouchObserver::TouchFinished(const engine::Touch& touch) { FinishedFor(touch.fingerId); }

void TouchObserver::TouchFinishedEditor(int source) { FinishedFor(source); }

void TouchObserver::SignalsAt(engine::Vector3 screen, int key) {
  engine::Camera* camera = guiCamera.Get();
  if (!camera) {
    freeTouchOn_ = true;
    return;
  }
  ray_ = camera->ScreenPointToRay(screen);
  // This cast only settles whether anything is hit. The full list is needed next because the
  // choice among hits goes by z position.
  if (!engine::Physics::Raycast(ray_.origin, ray_.direction)) {
    freeTouchOn_ = true;
    return;
  }
  rayHits_ = engine::Physics::RaycastAll(ray_.origin, ray_.direction);
  const engine::RaycastHit hit = FindClosestRayHit();
  // The layer has to be tested again, as FindClosestRayHit falls back to a hit on another layer
  // when no button was struck.
  if (!hit.collider || hit.collider->GetGameObject().Layer() != buttonLayer) {
    freeTouchOn_ = true;
    return;
  }
  // An entry already stored for this key is kept, so until the finger is finished its release
  // stays tied to the first collider.
  connectedColliders_.try_emplace(key, hit.collider);
  for (const auto& ref : registeredButtons_) {
    ButtonObserver* button = ref.Get();
    if (button && button->GetGameObject().GetComponent<engine::Collider>() == hit.collider) {
      button->OnTouchDown(hit.collider);
      // Besides ending the search, this leaves the loop before the list is used again, which
      // matters if a touch-down handler registers or removes buttons.
      break;
    }
  }
}

void TouchObserver::FinishedFor(int key) {
  const auto entry = connectedColliders_.find(key);
  if (entry == connectedColliders_.end()) {
    // The free-touch flag is cleared only by a finger that had no button; releasing a button
    // leaves it as it was.
    freeTouchOn_ = false;
    return;
  }
  engine::Collider* collider = entry->second.Get();
  // The collider is fetched before the entry goes, and the entry goes before the handlers run, so
  // a handler that signals the same key starts afresh. If the collider was destroyed while held,
  // no release is sent.
  connectedColliders_.erase(entry);
  if (!collider) return;
  if (auto* button = collider->GetGameObject().GetComponent<ButtonObserver>()) button->OnTouchUp(collider);
}

// Among hits on the button layer the lowest world z wins, whatever the distance along the ray: -2
// beats 1, and on a tie the earlier hit stays. With no hits the result has no collider, which
// SignalsAt treats as a free touch.
engine::RaycastHit TouchObserver::FindClosestRayHit() const {
  if (rayHits_.empty()) return {};
  const auto onButtonLayer = [](const engine::RaycastHit& hit) {
    return hit.collider && hit.collider->GetGameObject().Layer() == buttonLayer;
  };
  const auto first = std::find_if(rayHits_.begin(), rayHits_.end(), onButtonLayer);
  if (first == rayHits_.end()) return rayHits_.front();
  auto best = first;
  for (auto it = first; it != rayHits_.end(); ++it)
    if (onButtonLayer(*it) && it->collider->GetTransform().Position().z < best->collider->GetTransform().Position().z)
      best = it;
  return *best;
}

void ButtonObserver::Start() {
  effect = GetGameObject().GetComponent<ButtonEffect>();
  GetGameObject().SetLayer(TouchObserver::buttonLayer);
  if (TouchObserver* registry = TouchObserver::Instance()) {
    registry->RegisterButton(*this);
    // Remembers the registry joined, so that OnDestroy leaves that same one, or does nothing if it
    // has gone first.
    registry_ = registry;
  }
}

void ButtonObserver::OnDestroy() {
  if (TouchObserver* registry = registry_.Get()) registry->UnregisterButton(*this);
}

void ButtonObserver::OnTouchDown(engine::Collider* source) {
  // The effect is optional and is started before the listeners hear of the press.
  if (ButtonEffect* feedback = effect.Get()) feedback->ButtonDown();
  TouchDown.Raise(source);
}

void ButtonObserver::OnTouchUp(engine::Collider* source) {
  if (ButtonEffect* feedback = effect.Get()) feedback->ButtonUp();
  TouchUp.Raise(source);
}

}  // namespace game
