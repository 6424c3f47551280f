/*
 * Keeps one slot per collider across a set of parallel arrays, so every array that is indexed by
 * slot grows, shrinks and is rearranged together. Adding appends a slot with its flags raised and
 * its shape still null; removing fills the gap from the end, so slots stay dense but a collider's
 * slot can change. Transforms are numbered separately, by watch slots that colliders on one
 * transform share and that are reused through a free list. Colliders hold the address of
 * `touched`, so this object must stay in place while any are in.
 */
#include "engine/physics/dense_colliders.hpp"

#include <algorithm>

#include "engine/core/component_type.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace engine::physics_detail {

namespace {
DenseColliders::Kind KindOf(const Collider& collider) {
  auto* component = const_cast<Collider*>(&collider);
  if (ComponentAs<BoxCollider>(component)) return DenseColliders::Kind::Box;
  if (ComponentAs<SphereCollider>(component)) return DenseColliders::Kind::Sphere;
  if (ComponentAs<CapsuleCollider>(component)) return DenseColliders::Kind::Capsule;
  return DenseColliders::Kind::Other;
}
}  // namespace

// Bodies and boxes get smaller shares: for 1000 colliders, room for 500 kinematic flags and 250
// box shapes.
void DenseColliders::Reserve(std::size_t colliders) {
  records.reserve(colliders);
  watches.reserve(colliders);
  touched.reserve(colliders);
  visits.reserve(colliders);
  filterInputs.kinematic.reserve(colliders / 2);
  ids.reserve(colliders);
  shapes.reserve(colliders);
  // Room for the boxes' shapes of a scene a quarter that size (a shape is larger than the rest of
  // a slot together); a larger one grows the arrays once.
  boxShapes.reserve(colliders / 4);
  boxSources.reserve(colliders / 4);
  boxSettings.reserve(colliders / 4);
  boxes.reserve(colliders);
  filters.reserve(colliders);
  bodyKeys.reserve(colliders);
  changed.reserve(colliders);
  moved_.reserve(colliders);
  watchers_.reserve(colliders);
  freeWatches_.reserve(colliders);
}

void DenseColliders::Add(Collider& collider) {
  Transform& transform = collider.GetTransform();
  if (!transform.Watched()) {
    std::uint32_t slot = 0;
    if (freeWatches_.empty()) {
      slot = static_cast<std::uint32_t>(moved_.size());
      moved_.push_back(0);
      watchers_.push_back(0);
    } else {
      slot = freeWatches_.back();
      freeWatches_.pop_back();
    }
    transform.Watch(moved_, slot);
    // Its world values may be stale already, from before it was watched.
    moved_[slot] = 1;
  }
  // Read back from the transform, because an earlier collider on it may have chosen the slot.
  const std::uint32_t watch = transform.WatchSlot();
  ++watchers_[watch];
  // The size before the record is appended is the new slot, so this must come ahead of
  // `emplace_back`.
  collider.notice_ = {&touched, static_cast<std::uint32_t>(records.size())};
  Record& record = records.emplace_back();
  record.collider = &collider;
  record.transform = &transform;
  record.kind = KindOf(collider);
  watches.push_back(watch);
  touched.push_back(1);
  ids.push_back(collider.Id());
  shapes.push_back(nullptr);
  const WorldShape* const boxesWere = boxShapes.data();
  boxShapes.emplace_back();
  boxSources.emplace_back();
  boxSettings.emplace_back();
  // Grown past its room: the boxes' shapes read from their new place.
  if (boxShapes.data() != boxesWere)
    for (std::size_t slot = 0; slot < records.size(); ++slot)
      if (records[slot].kind == Kind::Box && shapes[slot]) shapes[slot] = &boxShapes[slot];
  boxes.emplace_back();
  filters.emplace_back();
  bodyKeys.push_back(0);
  changed.push_back(1);
}

void DenseColliders::Remove(std::size_t slot) {
  const std::uint32_t watch = watches[slot];
  // With two colliders on a transform, the first removal takes the count from 2 to 1 and the watch
  // stays; the second frees it.
  if (--watchers_[watch] == 0) {
    records[slot].collider->GetTransform().Unwatch();
    freeWatches_.push_back(watch);
  }
  records[slot].collider->notice_ = {};
  const std::size_t last = records.size() - 1;
  // Removing slot 1 of five moves slot 4 into it; removing the last slot needs no copying.
  if (slot != last) {
    records[slot] = records[last];
    records[slot].collider->notice_.slot = static_cast<std::uint32_t>(slot);
    watches[slot] = watches[last];
    touched[slot] = 1;
    ids[slot] = ids[last];
    shapes[slot] = shapes[last];
    if (records[slot].kind == Kind::Box) {
      boxShapes[slot] = boxShapes[last];
      boxSources[slot] = boxSources[last];
      boxSettings[slot] = boxSettings[last];
      // The copied pointer still aims at the last entry, which is popped below.
      if (shapes[slot]) shapes[slot] = &boxShapes[slot];
    } else {
      boxSources[slot] = {};
    }
    boxes[slot] = boxes[last];
    filters[slot] = filters[last];
    bodyKeys[slot] = bodyKeys[last];
    // Raised even if the moved collider had no change, since this slot held another one before.
    changed[slot] = 1;
  }
  records.pop_back();
  watches.pop_back();
  touched.pop_back();
  ids.pop_back();
  shapes.pop_back();
  boxShapes.pop_back();
  boxSources.pop_back();
  boxSettings.pop_back();
  boxes.pop_back();
  filters.pop_back();
  bodyKeys.pop_back();
  changed.pop_back();
}

// Clears all flags at once, as colliders sharing a transform read the same one.
void DenseColliders::ClearMoved() { std::fill(moved_.begin(), moved_.end(), std::uint8_t{0}); }

}  // namespace engine::physics_detail
