/*
 * Manages a renderer's material slots and computes its world box. The slots first point at shared
 * materials; GetMaterial and Materials replace them with private copies, and two flags make later
 * calls return the same copies. Setting shared materials clears both flags, so the next request
 * copies anew.
 */
#include "engine/render/renderer.hpp"

#include "engine/core/transform.hpp"

namespace engine {

const std::shared_ptr<Material>& Renderer::SharedMaterial() const {
  // The returned reference needs an object that outlives the call, even when there are no
  // materials.
  static const std::shared_ptr<Material> none;
  return materials_.empty() ? none : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_.front() = std::move(material);
  }
  ownsMaterial_ = false;
  ownsAll_ = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  ownsMaterial_ = false;
  ownsAll_ = false;
}

Material& Renderer::GetMaterial() {
  if (!ownsMaterial_) {
    const std::shared_ptr<Material>& shared = SharedMaterial();
    SetSharedMaterial(shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>());
    // Must follow SetSharedMaterial, which clears this flag.
    ownsMaterial_ = true;
  }
  return *materials_.front();
}

const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
  if (!ownsAll_) {
    (void)GetMaterial();
    // GetMaterial has already settled slot 0, so starting at 1 keeps any edits made to an owned
    // first material.
    for (std::size_t i = 1; i < materials_.size(); ++i)
      materials_[i] = materials_[i] ? std::make_shared<Material>(*materials_[i]) : std::make_shared<Material>();
    ownsAll_ = true;
  }
  return materials_;
}

Bounds Renderer::WorldBounds() const {
  const Transform& transform = GetTransform();
  const Vector3 min = localBounds_.Min();
  const Vector3 max = localBounds_.Max();
  // Under rotation any corner can be the outermost, so all eight are transformed. The bits of
  // corner pick max or min per axis: 5 takes max x, min y and max z.
  Bounds world(transform.TransformPoint(min), Vector3::Zero());
  for (int corner = 1; corner < 8; ++corner) {
    const Vector3 point{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z};
    world.Encapsulate(transform.TransformPoint(point));
  }
  return world;
}

}  // namespace engine
