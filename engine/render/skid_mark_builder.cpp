/*
 * Records skid-mark sections in a fixed ring, linking each to its predecessor by slot index.
 * AddSkidMark converts positions and normals into the builder's space, and WorldPosition converts
 * a position back with the transform of the moment.
 */
#include "engine/render/skid_mark_builder.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"

namespace engine {

int SkidMarkBuilder::AddSkidMark(Vector3 position, Vector3 normal, float intensity, int lastIndex) {
  // Returns before any slot or serial is used; passing the -1 back as lastIndex starts a new
  // strip.
  if (intensity <= 0.0f) return -1;
  // The predecessor must still be the section it was: a ring slot that was reused since breaks
  // the strip.
  int previous = -1;
  if (lastIndex >= 0 && lastIndex < kMaxSections) {
    const Section& last = sections_[static_cast<std::size_t>(lastIndex)];
    if (last.serial != 0 && serial_ - last.serial < static_cast<std::uint64_t>(kMaxSections)) previous = lastIndex;
  }
  if (previous < 0) ++strips_;
  const int index = next_;
  // Slot 1023 is followed by slot 0.
  next_ = (next_ + 1) % kMaxSections;
  Section& section = sections_[static_cast<std::size_t>(index)];
  const Transform& placement = GetTransform();
  section.position = placement.InverseTransformPoint(position);
  section.normal = placement.InverseTransformDirection(normal);
  section.intensity = std::min(intensity, 1.0f);
  section.width = markWidth;
  section.previous = previous;
  // Incrementing first makes the first serial 1, which leaves 0 to mark an empty slot.
  section.serial = ++serial_;
  return index;
}

Vector3 SkidMarkBuilder::WorldPosition(int index) const { return GetTransform().TransformPoint(At(index).position); }

}  // namespace engine
