#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Button;
class GameObject;
class StandaloneInputModule;

// The UI event dispatcher: finds what a screen point touches and, once per frame, lets its input
// module turn the frame's touches into presses and clicks. Only the current dispatcher (the
// first one switched on that is still on) works; others wait.
//
// Hit test: the last-drawn raycast target whose rectangle holds the point, among the active,
// enabled images with `raycastTarget` under enabled canvases. A fading group (CanvasGroup) with
// `blocksRaycasts` false hides its whole subtree from hits. The hit's button is the nearest
// `Button` on the hit object or above it (up to its canvas); a button that is not interactable
// still takes the hit (it covers what lies behind it) but gives no click.
class EventSystem final : public Component {
 public:
  static EventSystem* Current();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The object hit at `screenPoint` (pixels), or null.
  [[nodiscard]] static GameObject* RaycastTarget(Vector2 screenPoint);
  // The button of that hit, or null (also when the hit has no button).
  [[nodiscard]] static Button* ButtonAt(Vector2 screenPoint);

 private:
  Ref<StandaloneInputModule> module_;
};

}  // namespace engine
