#include "engine/physics/overlap_tracker.hpp"

#include <algorithm>
#include <numeric>

namespace engine::physics_detail {

namespace {
// An id as one integer that orders as the id does (slot, then generation).
std::uint64_t Packed(ObjectId id) { return (std::uint64_t{id.slot} << 32) | id.generation; }

// By the lower id, the higher id, then the kind.
struct PairLess {
  [[gnu::always_inline]] bool operator()(const TrackedPair& x, const TrackedPair& y) const {
    const std::uint64_t ax = Packed(x.a);
    const std::uint64_t ay = Packed(y.a);
    if (ax != ay) return ax < ay;
    const std::uint64_t bx = Packed(x.b);
    const std::uint64_t by = Packed(y.b);
    if (bx != by) return bx < by;
    return x.kind < y.kind;
  }
};

// A sort key of both slots and the pair's place in the step: one integer, compared in one go.
constexpr unsigned kPlaceBits = 16;
constexpr unsigned kSlotBits = 24;
constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;
}  // namespace

void OverlapTracker::Reserve(std::size_t pairs) {
  previous_.reserve(pairs);
  current_.reserve(pairs);
  currentPhases_.reserve(pairs);
  order_.reserve(pairs);
  keys_.reserve(pairs);
}

bool OverlapTracker::OrderStillSorts() const {
  constexpr PairLess less;
  if (order_.size() != current_.size()) return false;
  for (std::size_t r = 1; r < order_.size(); ++r)
    if (!less(current_[order_[r - 1]], current_[order_[r]])) return false;
  return true;
}

void OverlapTracker::SortOrder() {
  constexpr PairLess less;
  const std::size_t count = current_.size();
  order_.resize(count);
  // The ids of one step's colliders have one generation per slot, so the slots alone order them
  // as PairLess does; the check after the sort falls back to the full order when they do not.
  bool packable = count <= kPlaceMask + 1;
  for (std::size_t k = 0; k < count && packable; ++k)
    packable = (current_[k].a.slot >> kSlotBits) == 0 && (current_[k].b.slot >> kSlotBits) == 0;
  if (packable) {
    keys_.resize(count);
    for (std::size_t k = 0; k < count; ++k)
      keys_[k] = (std::uint64_t{current_[k].a.slot} << (kSlotBits + kPlaceBits)) |
                 (std::uint64_t{current_[k].b.slot} << kPlaceBits) | k;
    std::sort(keys_.begin(), keys_.end());
    for (std::size_t r = 0; r < count; ++r) order_[r] = static_cast<std::uint32_t>(keys_[r] & kPlaceMask);
    if (OrderStillSorts()) return;
  }
  // The same comparisons std::sort makes on the pairs themselves, so equal pairs (never two in
  // one step from the physics world) end up as they would.
  std::iota(order_.begin(), order_.end(), 0u);
  std::sort(order_.begin(), order_.end(),
            [&](std::uint32_t x, std::uint32_t y) { return less(current_[x], current_[y]); });
}

namespace {
// Written in place: a pair put together on the stack and copied would be read back before its
// pieces were stored.
[[gnu::always_inline]] inline void Append(std::vector<ContactEvent>& events, ContactPhase phase,
                                          const TrackedPair& pair) {
  ContactEvent& event = events.emplace_back();
  event.phase = phase;
  event.pair = pair;
}
}  // namespace

void OverlapTracker::EndStep(std::vector<ContactEvent>& events) {
  events.clear();
  constexpr PairLess less;
  // The pairs come in much the same order from step to step: last step's sorting order is
  // tried first.
  if (!OrderStillSorts()) SortOrder();
  // Exits, then enters, then stays, each in pair order: one walk of both sorted sets puts the
  // exits in place and notes for each current pair whether it enters or stays; two walks of the
  // current set then add those.
  const std::size_t count = current_.size();
  currentPhases_.resize(count);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < previous_.size() || j < count) {
    if (j == count || (i < previous_.size() && less(previous_[i], current_[order_[j]]))) {
      Append(events, ContactPhase::Exit, previous_[i]);
      ++i;
    } else if (i == previous_.size() || less(current_[order_[j]], previous_[i])) {
      currentPhases_[j] = ContactPhase::Enter;
      ++j;
    } else {
      currentPhases_[j] = ContactPhase::Stay;
      ++i;
      ++j;
    }
  }
  for (std::size_t k = 0; k < count; ++k)
    if (currentPhases_[k] == ContactPhase::Enter) Append(events, ContactPhase::Enter, current_[order_[k]]);
  for (std::size_t k = 0; k < count; ++k)
    if (currentPhases_[k] == ContactPhase::Stay) Append(events, ContactPhase::Stay, current_[order_[k]]);
  // This step's pairs, sorted, are the next step's previous set; order_ stays for the next sort.
  previous_.resize(count);
  for (std::size_t k = 0; k < count; ++k) previous_[k] = current_[order_[k]];
  current_.clear();
}

void OverlapTracker::RemovePairsWith(ObjectId id, std::vector<TrackedPair>& removed) {
  std::size_t kept = 0;
  for (const TrackedPair& pair : previous_) {
    if (pair.a == id || pair.b == id) {
      removed.push_back(pair);
    } else {
      previous_[kept++] = pair;
    }
  }
  previous_.resize(kept);
}

}  // namespace engine::physics_detail
