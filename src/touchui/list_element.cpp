/*
 * Measures the element's box from its own renderer on the first Init, and later calls to Init do
 * nothing; without a renderer the box stays unchanged.
 */
#include "src/touchui/list_element.hpp"

#include "engine/render/renderer.hpp"

namespace game {

void ListElement::Init() {
  if (isInitialized) return;
  isInitialized = true;
  CalculateBounds();
}

void ListElement::CalculateBounds() {
  if (const auto* renderer = GetGameObject().GetComponent<engine::Renderer>()) bounds = renderer->WorldBounds();
}

}  // namespace game
