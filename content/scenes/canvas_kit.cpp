/*
 * Builds the basic canvas pieces. A piece starts as a named child of its parent, gets its box from
 * Rect and then its components, and the component the caller will wire up is returned. Rect alone
 * decides between a fixed box and a stretched one.
 */
#include "content/scenes/canvas_kit.hpp"

namespace content::canvas_kit {

using engine::GameObject;
using engine::Vector2;

engine::RectTransform* Rect(GameObject& object, Vector2 centre, Vector2 size) {
  auto* rect = object.AddComponent<engine::RectTransform>();
  // A zero size pins the anchors to the parent's corners, so the piece follows the parent's size.
  // The centre is ignored on this branch.
  if (size == Vector2{}) {
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({});
  } else {
    rect->SetAnchoredPosition(centre);
    rect->SetSizeDelta(size);
  }
  return rect;
}

GameObject* Child(const std::string& name, GameObject& parent) { return GameObject::Create(name, &parent.GetTransform()); }

game::AlphaAnim* Group(const std::string& name, GameObject& parent) {
  GameObject* object = Child(name, parent);
  Rect(*object);
  object->AddComponent<engine::CanvasGroup>();
  return object->AddComponent<game::AlphaAnim>();
}

engine::Button* MakeButton(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size) {
  GameObject* object = Child(name, parent);
  Rect(*object, centre, size);
  object->AddComponent<engine::Image>();
  return object->AddComponent<engine::Button>();
}

engine::Text* Label(const std::string& name, GameObject& parent, Vector2 centre, const std::string& text) {
  GameObject* object = Child(name, parent);
  Rect(*object, centre, {800, 100});
  auto* label = object->AddComponent<engine::Text>();
  label->text = text;
  return label;
}

engine::Image* FilledImage(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size) {
  GameObject* object = Child(name, parent);
  Rect(*object, centre, size);
  auto* image = object->AddComponent<engine::Image>();
  // With raycasts off, a bar or picture laid over a button leaves the press to that button.
  image->raycastTarget = false;
  return image;
}

}  // namespace content::canvas_kit
