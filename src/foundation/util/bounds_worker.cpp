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
  return placement ? placement->Position() - bounds.center : engine::Vector3::Zero();
}

void BoundsWorker::CalculateBounds() {
  if (const engine::Renderer* own = renderer.Get()) bounds = own->WorldBounds();
}

MultiRendererBoundsWorker::MultiRendererBoundsWorker(engine::Component& served, int layersMask)
    : BoundsWorker(served), allowedLayersMask(layersMask) {
  // The descendants' renderers include the object's own.
  for (engine::Renderer* each : served.GetGameObject().GetComponentsInChildren<engine::Renderer>())
    renderers.emplace_back(each);
  if (engine::Renderer* own = renderer.Get()) {
    bool listed = false;
    for (const auto& each : renderers) listed = listed || each.Id() == own->Id();
    if (!listed) renderers.emplace(renderers.begin(), own);
  }
}

void MultiRendererBoundsWorker::CalculateBounds() {
  if (renderers.empty()) {
    if (!missingReported_) {
      missingReported_ = true;
      const engine::GameObject* object = sceneObject.Get();
      engine::Debug::LogWarning("Objects has no renderers in children " + (object ? object->Name() : std::string()));
    }
    return;
  }
  bool first = true;
  for (const auto& each : renderers) {
    const engine::Renderer* shown = each.Get();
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
