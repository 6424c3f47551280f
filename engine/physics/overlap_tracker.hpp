#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/object_id.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine::physics_detail {

enum class ContactKind : std::uint8_t { Trigger, Collision };
enum class ContactPhase : std::uint8_t { Exit, Enter, Stay };  // also the order of delivery

// Two colliders touching in a step; `a` has the lower id.
struct TrackedPair {
  ObjectId a;
  ObjectId b;
  ContactKind kind = ContactKind::Trigger;
  ContactEstimate contact;  // normal from b towards a
};

struct ContactEvent {
  ContactPhase phase = ContactPhase::Stay;
  TrackedPair pair;
  bool delivered = false;  // set when delivery went ahead early (a collider left meanwhile)
};

// Turns the touching pairs of consecutive physics steps into enter, stay and exit events.
//
// - Pairs are kept sorted by the colliders' stable ids (then kind), never by address, so the
//   events come out in the same order on every run.
// - EndStep walks the previous and the current sorted sets together: a pair only in the current
//   one enters, in both stays, only in the previous one exits. A pair whose kind changed (a
//   collider became a trigger) exits as the old kind and enters as the new one.
// - Events are ordered exits first, then enters, then stays, each in pair order.
// - The current set is kept in the order it was added; `order_` lists it sorted. The pairs come in
//   much the same order each step, so last step's order is checked first and sorted anew only
//   when it no longer sorts them.
// - The buffers are reused each step, so no allocation happens once warm.
class OverlapTracker {
 public:
  // Sizes both pair sets up front, so a busy road does not grow them mid-run.
  void Reserve(std::size_t pairs);
  void BeginStep() { current_.clear(); }
  // A pair of this step, to be filled in where it is kept (a pair put together elsewhere and
  // copied would be read back before its pieces were stored): `a` must be below `b`; each pair
  // is added once per step.
  TrackedPair& Emplace() { return current_.emplace_back(); }
  void Add(const TrackedPair& pair) { Emplace() = pair; }
  // Fills `events` (cleared first) and keeps this step's pairs for the next one.
  void EndStep(std::vector<ContactEvent>& events);
  // Forgets every pair holding `id` and appends them to `removed` (a collider left the world).
  void RemovePairsWith(ObjectId id, std::vector<TrackedPair>& removed);
  // The pairs touching after the last step.
  [[nodiscard]] std::span<const TrackedPair> Pairs() const { return previous_; }

 private:
  // Whether order_ lists current_ in strictly increasing pair order.
  [[nodiscard]] bool OrderStillSorts() const;
  void SortOrder();

  std::vector<TrackedPair> previous_;  // sorted
  std::vector<TrackedPair> current_;   // as added
  std::vector<std::uint32_t> order_;   // indices into current_ in pair order (the last sort's)
  std::vector<std::uint64_t> keys_;    // sort keys, in SortOrder
  std::vector<ContactPhase> currentPhases_;  // per place of order_ in EndStep: enters or stays
};

}  // namespace engine::physics_detail
