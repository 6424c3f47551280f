/*
 * Supplies what the road and the obstacles ask of a block: the way from a trigger volume back to
 * its block, the box around its road renderers, a parent object for obstacles and the switch of
 * its exit trigger. The bounds worker and the parent are made on first use and kept.
 */
#include "src/world/terrain_element.hpp"

#include "src/foundation/util/bounds_worker.hpp"
#include "src/foundation/util/layer_utils.hpp"
#include "src/foundation/util/layers.hpp"

namespace game {

TerrainElement::TerrainElement() = default;
// Defined here, where MultiRendererBoundsWorker is a complete type; the header only declares it,
// and unique_ptr needs the full type to delete it.
TerrainElement::~TerrainElement() = default;

void TerrainElement::Awake() { MakeActive(false); }

TerrainElement* TerrainElement::OfTrigger(const engine::Collider& trigger) {
  const engine::Transform* parent = trigger.GetTransform().Parent();
  const engine::Transform* grandparent = parent ? parent->Parent() : nullptr;
  return grandparent ? grandparent->GetGameObject().GetComponent<TerrainElement>() : nullptr;
}

engine::Bounds TerrainElement::ObstacleArea() {
  if (!roadBounds_)
    roadBounds_ = std::make_unique<MultiRendererBoundsWorker>(*this, LayerUtils::OnlyIncluding({Layers::RoadLayer()}));
  obstacleArea = roadBounds_->Bounds();
  return obstacleArea;
}

engine::GameObject& TerrainElement::ObstaclesParent() {
  if (!obstaclesParent) {
    engine::GameObject* parent = engine::GameObject::Create("Obstacles", &GetTransform());
    parent->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    obstaclesParent = parent;
  }
  return *obstaclesParent;
}

void TerrainElement::MakeActive(bool state) {
  if (engine::Collider* trigger = passTrigger.Get()) trigger->SetEnabled(state);
}

}  // namespace game
