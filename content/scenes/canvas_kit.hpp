#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "src/foundation/bases/alpha_anim.hpp"

// The canvas pieces the screen controller's panels are built from (sizes in pixels of the
// 1080 x 1920 reference screen, positions from the parent's centre).
namespace content::canvas_kit {

// A rectangle at `centre` of `size`; a zero size stretches over the whole parent.
engine::RectTransform* Rect(engine::GameObject& object, engine::Vector2 centre = {}, engine::Vector2 size = {});
engine::GameObject* Child(const std::string& name, engine::GameObject& parent);

// A full-screen faded panel; `opaque` panels catch every touch behind them while shown.
template <typename Panel = game::AlphaAnim>
Panel* MakePanel(const std::string& name, engine::GameObject& parent, bool opaque = true) {
  engine::GameObject* object = Child(name, parent);
  Rect(*object);
  object->AddComponent<engine::CanvasGroup>();
  if (opaque) object->AddComponent<engine::Image>();
  return object->AddComponent<Panel>();
}

// A faded group of buttons inside a panel (no background of its own).
game::AlphaAnim* Group(const std::string& name, engine::GameObject& parent);
engine::Button* MakeButton(const std::string& name, engine::GameObject& parent, engine::Vector2 centre,
                           engine::Vector2 size = {400, 160});
engine::Text* Label(const std::string& name, engine::GameObject& parent, engine::Vector2 centre, const std::string& text = {});
// An image that catches no touches (bars, fills, pictures).
engine::Image* FilledImage(const std::string& name, engine::GameObject& parent, engine::Vector2 centre, engine::Vector2 size);

}  // namespace content::canvas_kit
