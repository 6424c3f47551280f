#include "engine/render/renderer.hpp"

#include "engine/core/transform.hpp"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial_ = std::move(material);
  ownsMaterial_ = false;
}

Material& Renderer::GetMaterial() {
  if (!ownsMaterial_) {
    sharedMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *sharedMaterial_;
}

Bounds Renderer::WorldBounds() const {
  const Transform& transform = GetTransform();
  const Vector3 min = localBounds_.Min();
  const Vector3 max = localBounds_.Max();
  Bounds world(transform.TransformPoint(min), Vector3::Zero());
  for (int corner = 1; corner < 8; ++corner) {
    const Vector3 point{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z};
    world.Encapsulate(transform.TransformPoint(point));
  }
  return world;
}

}  // namespace engine
