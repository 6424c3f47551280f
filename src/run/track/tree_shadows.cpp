/*
 * Gathers the renderer transforms once on waking, so parts added later are not turned, then resets
 * their yaw on every update, skipping parts that no longer exist.
 */
#include "src/run/track/tree_shadows.hpp"

#include "engine/render/renderer.hpp"

namespace game {

void TreeShadows::Awake() {
  for (engine::Renderer* part : GetGameObject().GetComponentsInChildren<engine::Renderer>(true))
    transforms.emplace_back(&part->GetTransform());
}

void TreeShadows::Update() {
  for (const engine::Ref<engine::Transform>& marker : transforms) {
    engine::Transform* part = marker.Get();
    if (!part) continue;
    const engine::Vector3 angles = part->EulerAngles();
    part->SetEulerAngles({angles.x, kYaw, angles.z});
  }
}

}  // namespace game
