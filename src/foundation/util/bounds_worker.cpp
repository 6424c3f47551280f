/*
 * Measures a box for a served component in one of three ways: from its own renderer, from a group
 * of meshes, or from a group of renderers filtered by layer. Bounds and TransformOffset first call
 * the virtual CalculateBounds, so the derived class decides what is measured. The result lands in
 * the shared bounds field, which keeps its last value when a pass finds nothing to measure.
 */
#include "src/foundation/util/bounds_worker.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "src/foundation/util/layer_utils.hpp"

namespace game {

ComponentWorker::ComponentWorker(engine::Component& served)
    : component(&served),
      renderer(served.GetGameObject().GetComponent<engine::Renderer>()),
      transform(&served.GetTransform()),
      sceneObject(&served.GetGameObject()),
      physicsBody(served.GetGameObject().GetComponent<engine::Rigidbody>()),
      meshFilter(served.GetGameObject().GetComponent<engine::MeshFilter>()) {}

engine::Bounds BoundsWorker::Bounds() {
  CalculateBounds();
  return bounds;
}

engine::Vector3 BoundsWorker::TransformOffset() {
  CalculateBounds();
  if (bounds == engine::Bounds()) return engine::Vector3::Zero();
  const engine::Transform* placement = transform.Get();
  // With the transform at (1, 2, 3) and the box centre at (1, 1, 3) the offset is (0, 1, 0).
  return placement ? placement->Position() - bounds.center : engine::Vector3::Zero();
}

void BoundsWorker::CalculateBounds() {
  if (const engine::Renderer* own = renderer.Get()) bounds = own->WorldBounds();
}

void MultiMeshBoundsWorker::CalculateBounds() {
  const engine::GameObject* object = sceneObject.Get();
  if (!object) return;
  const std::vector<engine::MeshFilter*> gathered = object->GetComponentsInChildren<engine::MeshFilter>();
  const engine::MeshFilter* own = meshFilter.Get();
  const engine::MeshFilter* first = own ? own : (gathered.empty() ? nullptr : gathered.front());
  if (first && first->mesh) bounds = first->mesh->GetBounds();
  if (bounds == engine::Bounds()) return;
  // With the own mesh first, the growing starts at the first one gathered: the object itself.
  for (std::size_t i = own ? 0 : 1; i < gathered.size(); ++i)
    if (gathered[i]->mesh) bounds.Encapsulate(gathered[i]->mesh->GetBounds());
}

MultiRendererBoundsWorker::MultiRendererBoundsWorker(engine::Component& served, int layersMask)
    : BoundsWorker(served), allowedLayersMask(layersMask) {
  // The descendants' renderers include the object's own.
  for (engine::Renderer* each : served.GetGameObject().GetComponentsInChildren<engine::Renderer>())
    renderers.emplace_back(each);
  if (engine::Renderer* own = renderer.Get()) {
    // The own renderer goes in front only when its id is not among those gathered, so it is not
    // listed twice.
    bool listed = false;
    for (const auto& each : renderers) listed = listed || each.Id() == own->Id();
    if (!listed) renderers.emplace(renderers.begin(), own);
  }
  if (renderers.empty()) missingWarning_ = "Objects has no renderers in children " + served.GetGameObject().Name();
}

void MultiRendererBoundsWorker::CalculateBounds() {
  if (renderers.empty()) {
    engine::Debug::LogWarning(missingWarning_);
    return;
  }
  // The first box that passes replaces the value of the last read; growing the old box instead
  // would never let it shrink.
  bool first = true;
  for (const auto& each : renderers) {
    const engine::Renderer* shown = each.Get();
    // The list is gathered once, so a renderer destroyed since then resolves to null here and is
    // skipped.
    if (!shown || !LayerUtils::ContainsLayer(allowedLayersMask, shown->GetGameObject().Layer())) continue;
    const engine::Bounds box = shown->WorldBounds();
    if (first) {
      bounds = box;
      first = false;
    } else {
      bounds.Encapsulate(box);
    }
  }
}

}  // namespace game
