/*
 * Caches a world box and derives the pivot offset from it. Both readers call the virtual
 * CalculateBounds first, so a subclass changes what is measured without touching them. When no
 * renderer is found, the previous box remains.
 */
#include "src/touchui/bounds_object.hpp"

#include "engine/render/renderer.hpp"

namespace game {

engine::Bounds BoundsObject::Bounds() {
  CalculateBounds();
  return bounds;
}

engine::Vector3 BoundsObject::TransformOffset() {
  CalculateBounds();
  // An empty box has no meaningful centre, so its offset is zero rather than the object's whole
  // position.
  if (bounds == engine::Bounds()) return engine::Vector3::Zero();
  const engine::Vector3 offset = GetTransform().Position() - bounds.center;
  return {offset.x, offset.y, 0.0f};
}

void BoundsObject::Init() {
  if (isInitialized) return;
  isInitialized = true;
  CalculateBounds();
}

void BoundsObject::CalculateBounds() {
  if (const auto* renderer = GetGameObject().GetComponent<engine::Renderer>()) bounds = renderer->WorldBounds();
}

void MultiRendererBoundsObject::CalculateBounds() {
  const auto renderers = GetGameObject().GetComponentsInChildren<engine::Renderer>();
  std::size_t first = 0;
  if (const auto* own = GetGameObject().GetComponent<engine::Renderer>()) {
    bounds = own->WorldBounds();
  } else if (renderers.empty()) {
    return;
  } else {
    bounds = renderers.front()->WorldBounds();
    // The first renderer already supplied the starting box, so merging begins with the second.
    first = 1;
  }
  // An empty starting box is kept as the result; no other renderer is merged into it.
  if (bounds == engine::Bounds()) return;
  for (std::size_t i = first; i < renderers.size(); ++i) bounds.Encapsulate(renderers[i]->WorldBounds());
}

}  // namespace game
