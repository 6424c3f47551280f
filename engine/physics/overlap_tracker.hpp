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

// A pair's event. `pair` points into the tracker, which keeps it in place until the next
// BeginStep: stays and enters at this step's pair, exits at last step's, also once a collider
// left meanwhile (RemovePairsWith moves no pair).
struct ContactEvent {
  const TrackedPair* pair = nullptr;
  ContactPhase phase = ContactPhase::Stay;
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
// - Most pairs stay from step to step, so the current set is not sorted as a whole: each pair is
//   looked up among the previous ones by a short key (both slots and the kind, kept sorted beside
//   them), exits and stays come out in the previous set's order, and only the new pairs are
//   sorted and merged in. Where that cannot be relied on (a slot beyond the short keys, keys
//   out of order because a slot has two generations, a pair added twice) the whole current set is
//   sorted instead, as `order_`, trying last step's order first.
// - The pairs are not copied: each step's stay where they were added (`current_`, then `kept_`)
//   and the sorted set is a list of their places (`placeOf_`); the events point at them.
// - The buffers are reused each step, so no allocation happens once warm.
class OverlapTracker {
 public:
  // Sizes both pair sets up front, so a busy road does not grow them mid-run.
  void Reserve(std::size_t pairs);
  // Last step's events are not read from here on.
  void BeginStep() { current_.clear(); }
  // A pair of this step, to be filled in where it is kept (a pair put together elsewhere and
  // copied would be read back before its pieces were stored): `a` must be below `b`; each pair
  // is added once per step.
  TrackedPair& Emplace() { return current_.emplace_back(); }
  void Add(const TrackedPair& pair) { Emplace() = pair; }
  // Fills `events` (cleared first) and keeps this step's pairs for the next one; the events'
  // pairs stay readable until the next BeginStep.
  void EndStep(std::vector<ContactEvent>& events);
  // Forgets every pair holding `id` and appends them to `removed` (a collider left the world).
  void RemovePairsWith(ObjectId id, std::vector<TrackedPair>& removed);
  // The pairs touching after the last step, in pair order.
  class PairList {
   public:
    class Iterator {
     public:
      const TrackedPair& operator*() const { return pairs_[*place_]; }
      Iterator& operator++() {
        ++place_;
        return *this;
      }
      bool operator!=(const Iterator& other) const { return place_ != other.place_; }

     private:
      friend class PairList;
      Iterator(const TrackedPair* pairs, const std::uint32_t* place) : pairs_(pairs), place_(place) {}
      const TrackedPair* pairs_;
      const std::uint32_t* place_;
    };
    [[nodiscard]] std::size_t size() const { return places_.size(); }
    [[nodiscard]] Iterator begin() const { return {pairs_, places_.data()}; }
    [[nodiscard]] Iterator end() const { return {pairs_, places_.data() + places_.size()}; }

   private:
    friend class OverlapTracker;
    PairList(const TrackedPair* pairs, std::span<const std::uint32_t> places) : pairs_(pairs), places_(places) {}
    const TrackedPair* pairs_;
    std::span<const std::uint32_t> places_;
  };
  [[nodiscard]] PairList Pairs() const { return {kept_.data(), placeOf_}; }

 private:
  // The events by looking the current pairs up among the previous ones; false (and nothing
  // changed) where that cannot be relied on.
  bool EndStepByLookUp(std::vector<ContactEvent>& events);
  // The events by sorting the whole current set.
  void EndStepBySorting(std::vector<ContactEvent>& events);
  // Sorts the new pairs (newPlaces_) by pair order; false when two of them are the same pair.
  bool SortNewPlaces();
  // Whether order_ lists current_ in strictly increasing pair order.
  [[nodiscard]] bool OrderStillSorts() const;
  void SortOrder();
  // previousKeys_ and keysOrdered_ for the previous set as it stands, its pairs in `pairs`.
  void KeyPrevious(const std::vector<TrackedPair>& pairs);
  // The previous set's pair at position i (of placeOf_).
  [[nodiscard]] const TrackedPair& Previous(std::size_t i) const { return kept_[placeOf_[i]]; }

  // The previous set is last step's pairs as added (kept_), in the order of placeOf_.
  std::vector<TrackedPair> kept_;
  std::vector<std::uint64_t> previousKeys_;  // the short key of each previous pair
  bool keysOrdered_ = true;  // every previous pair has a short key, strictly increasing
  std::vector<TrackedPair> current_;   // as added; after EndStep, the pairs of last step's exits
  std::vector<std::uint32_t> matches_;   // per previous pair: 1 + its place in current_, or 0
  std::vector<std::uint32_t> newPlaces_;  // places in current_ of the pairs not in the previous set
  std::vector<std::uint32_t> placeOf_;    // per previous pair, sorted: its place in kept_
  std::vector<std::uint32_t> positionOf_;   // per place of kept_: its pair's position in placeOf_
  std::size_t placesBefore_ = 0;            // the size of kept_
  std::vector<std::uint32_t> order_;   // indices into current_ in pair order (the last sort's)
  std::vector<std::uint64_t> keys_;    // sort keys, in SortOrder; the next keys in EndStepByLookUp
  std::vector<ContactPhase> currentPhases_;  // per place of order_ in EndStep: enters or stays
};

}  // namespace engine::physics_detail
