/*
 * Merges the world boxes of the renderers on the object and below it into one box, seeded with the
 * first renderer's box so that the initial empty box at the origin is not merged in.
 */
#include "src/touchui/element_gui.hpp"

#include "engine/render/renderer.hpp"

namespace game {

engine::Bounds ElementGUI::Bounds() {
  if (!recalculateBounds) return bounds;
  const auto renderers = GetGameObject().GetComponentsInChildren<engine::Renderer>();
  if (renderers.empty()) return bounds;
  bounds = renderers.front()->WorldBounds();
  for (std::size_t i = 1; i < renderers.size(); ++i) bounds.Encapsulate(renderers[i]->WorldBounds());
  return bounds;
}

}  // namespace game
