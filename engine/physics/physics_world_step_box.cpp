#include "engine/physics/physics_world.hpp"

namespace engine {

const Bounds* PhysicsWorld::CurrentStepBox(const Collider& collider) const {
  using Dense = physics_detail::DenseColliders;
  if (collider.worldIndex_ < 0) return nullptr;
  const auto slot = static_cast<std::size_t>(collider.worldIndex_);
  const Dense& dense = dense_;
  const Dense::Record& record = dense.records[slot];
  // A slot the step has still to take (new, touched, moved) may hold another shape.
  if (record.collider != &collider || record.kind != Dense::Kind::Box || record.fresh || dense.touched[slot] != 0 ||
      dense.Moved(slot))
    return nullptr;
  // Its shape was made from the world values of this transform at this version: a carried box's
  // parent, else its own transform (which reports any change after, being up to date then).
  const Dense::BoxSource& source = dense.boxSources[slot];
  const Transform& from = record.carried ? *source.parent : *record.transform;
  if (from.WorldVersion() != source.version) return nullptr;
  return &dense.boxes[slot];
}

}  // namespace engine
