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
// - The two sets are swapped and cleared each step, so no allocation happens once warm.
class OverlapTracker {
 public:
  // Sizes both pair sets up front, so a busy road does not grow them mid-run.
  void Reserve(std::size_t pairs) {
    previous_.reserve(pairs);
    current_.reserve(pairs);
    currentPhases_.reserve(pairs);
  }
  void BeginStep() { current_.clear(); }
  // `pair.a` must be below `pair.b`; each pair is added once per step.
  void Add(const TrackedPair& pair) { current_.push_back(pair); }
  // Fills `events` (cleared first) and keeps this step's pairs for the next one.
  void EndStep(std::vector<ContactEvent>& events);
  // Forgets every pair holding `id` and appends them to `removed` (a collider left the world).
  void RemovePairsWith(ObjectId id, std::vector<TrackedPair>& removed);
  // The pairs touching after the last step.
  [[nodiscard]] std::span<const TrackedPair> Pairs() const { return previous_; }

 private:
  std::vector<TrackedPair> previous_;
  std::vector<TrackedPair> current_;
  std::vector<ContactPhase> currentPhases_;  // per pair of current_ in EndStep: enters or stays
};

}  // namespace engine::physics_detail
