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

// A pair's short key: both slots and the kind. Equal pairs have equal keys; where each slot has
// one generation the keys order as PairLess does. False when a slot does not fit.
[[gnu::always_inline]] inline bool ShortKey(const TrackedPair& pair, std::uint64_t& key) {
  key = (std::uint64_t{pair.a.slot} << 32) | (std::uint64_t{pair.b.slot} << 8) | static_cast<std::uint8_t>(pair.kind);
  return ((pair.a.slot | pair.b.slot) >> kSlotBits) == 0;
}
}  // namespace

void OverlapTracker::Reserve(std::size_t pairs) {
  kept_.reserve(pairs);
  previousKeys_.reserve(pairs);
  current_.reserve(pairs);
  matches_.reserve(pairs);
  newPlaces_.reserve(pairs);
  placeOf_.reserve(pairs);
  positionOf_.reserve(pairs);
  currentPhases_.reserve(pairs);
  order_.reserve(pairs);
  keys_.reserve(pairs);
}

void OverlapTracker::KeyPrevious(const std::vector<TrackedPair>& pairs) {
  const std::size_t count = placeOf_.size();
  previousKeys_.resize(count);
  keysOrdered_ = true;
  for (std::size_t k = 0; k < count; ++k) {
    keysOrdered_ = ShortKey(pairs[placeOf_[k]], previousKeys_[k]) && keysOrdered_;
    if (k > 0 && previousKeys_[k] <= previousKeys_[k - 1]) keysOrdered_ = false;
  }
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
[[gnu::always_inline]] inline void Append(std::vector<ContactEvent>& events, ContactPhase phase,
                                          const TrackedPair& pair) {
  events.push_back({&pair, phase, false});
}
}  // namespace

void OverlapTracker::EndStep(std::vector<ContactEvent>& events) {
  events.clear();
  if (!EndStepByLookUp(events)) EndStepBySorting(events);
  // This step's pairs are kept where they were added; last step's stay readable (for the exits)
  // until the next BeginStep.
  kept_.swap(current_);
}

bool OverlapTracker::SortNewPlaces() {
  constexpr PairLess less;
  const auto byPair = [&](std::uint32_t x, std::uint32_t y) { return less(current_[x], current_[y]); };
  const std::size_t count = newPlaces_.size();
  if (count > 16) {
    std::sort(newPlaces_.begin(), newPlaces_.end(), byPair);
  } else {
    for (std::size_t k = 1; k < count; ++k) {
      const std::uint32_t place = newPlaces_[k];
      std::size_t to = k;
      for (; to > 0 && byPair(place, newPlaces_[to - 1]); --to) newPlaces_[to] = newPlaces_[to - 1];
      newPlaces_[to] = place;
    }
  }
  for (std::size_t k = 1; k < count; ++k)
    if (!byPair(newPlaces_[k - 1], newPlaces_[k])) return false;
  return true;
}

// Previous pairs strictly increasing by short key are strictly increasing by PairLess too (they
// were sorted by it, and equal pairs have equal keys), so a current pair is among them exactly
// when the one place its key can be at holds it. Each previous pair matched once and the new
// pairs all different means no pair was added twice, and then this gives what the walk of the
// sorted sets gives: exits in previous order, enters in the new pairs' order, stays in previous
// order (the subsequence of both sorted sets), and the new pairs merged in as the next set.
bool OverlapTracker::EndStepByLookUp(std::vector<ContactEvent>& events) {
  if (!keysOrdered_) return false;
  constexpr PairLess less;
  const std::size_t before = placeOf_.size();
  const std::size_t count = current_.size();
  matches_.assign(before, 0);
  newPlaces_.clear();
  const std::uint64_t* const keys = previousKeys_.data();
  // The pairs come in much the same order as last step's: the pair at a place is looked for first
  // where the one at that place (give or take the shift seen at the last search) went last step.
  positionOf_.assign(placesBefore_, 0);
  for (std::size_t i = 0; i < before; ++i) positionOf_[placeOf_[i]] = static_cast<std::uint32_t>(i);
  std::size_t shift = 0;  // added to a place (modulo 2^64) for the guess
  for (std::size_t k = 0; k < count; ++k) {
    const TrackedPair& pair = current_[k];
    std::uint64_t key = 0;
    if (!ShortKey(pair, key)) return false;
    if (before > 0) {
      const std::size_t guess = k + shift;
      std::size_t at = guess < placesBefore_ ? positionOf_[guess] : 0;
      if (keys[at] != key) {
        // The last place whose key is at most `key` (or the first), without a branch per halving.
        at = 0;
        for (std::size_t n = before; n > 1;) {
          const std::size_t half = n / 2;
          at = keys[at + half] <= key ? at + half : at;
          n -= half;
        }
        shift = keys[at] == key ? placeOf_[at] - k : shift;
      }
      const TrackedPair& seen = Previous(at);
      if (keys[at] == key && seen.a == pair.a && seen.b == pair.b) {
        if (matches_[at] != 0) return false;  // added twice
        matches_[at] = static_cast<std::uint32_t>(k + 1);
        continue;
      }
    }
    newPlaces_.push_back(static_cast<std::uint32_t>(k));
  }
  if (!SortNewPlaces()) return false;
  for (std::size_t i = 0; i < before; ++i)
    if (matches_[i] == 0) Append(events, ContactPhase::Exit, Previous(i));
  for (const std::uint32_t place : newPlaces_) Append(events, ContactPhase::Enter, current_[place]);
  // The next set's places are written over this one's (not read from here on); its keys go to
  // the sort's scratch, as the previous keys are still read.
  placeOf_.resize(count);
  keys_.resize(count);
  std::size_t written = 0;
  bool ordered = true;
  const auto keep = [&](std::uint32_t place, std::uint64_t key) {
    keys_[written] = key;
    placeOf_[written] = place;
    if (written > 0 && key <= keys_[written - 1]) ordered = false;
    ++written;
  };
  const std::size_t added = newPlaces_.size();
  std::size_t j = 0;
  const auto keepNew = [&] {
    const std::uint32_t place = newPlaces_[j++];
    std::uint64_t key = 0;
    ShortKey(current_[place], key);
    keep(place, key);
  };
  for (std::size_t i = 0; i < before; ++i) {
    if (matches_[i] == 0) continue;
    const std::uint32_t place = matches_[i] - 1;
    const TrackedPair& pair = current_[place];
    Append(events, ContactPhase::Stay, pair);
    while (j < added && less(current_[newPlaces_[j]], pair)) keepNew();
    keep(place, keys[i]);
  }
  while (j < added) keepNew();
  previousKeys_.swap(keys_);
  placesBefore_ = count;
  keysOrdered_ = ordered;
  return true;
}

void OverlapTracker::EndStepBySorting(std::vector<ContactEvent>& events) {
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
  const std::size_t before = placeOf_.size();
  while (i < before || j < count) {
    if (j == count || (i < before && less(Previous(i), current_[order_[j]]))) {
      Append(events, ContactPhase::Exit, Previous(i));
      ++i;
    } else if (i == before || less(current_[order_[j]], Previous(i))) {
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
  placeOf_.assign(order_.begin(), order_.end());
  KeyPrevious(current_);
  placesBefore_ = count;
}

void OverlapTracker::RemovePairsWith(ObjectId id, std::vector<TrackedPair>& removed) {
  // Most colliders leaving touch nothing: nothing is moved before the first pair holding `id`.
  // The pairs themselves stay where they are (events point at them): only their places go.
  const std::size_t count = placeOf_.size();
  std::size_t first = 0;
  while (first < count && Previous(first).a != id && Previous(first).b != id) ++first;
  if (first == count) return;
  // A subsequence of strictly increasing keys is strictly increasing too.
  std::size_t kept = first;
  for (std::size_t k = first; k < count; ++k) {
    const TrackedPair& pair = Previous(k);
    if (pair.a == id || pair.b == id) {
      removed.push_back(pair);
    } else {
      previousKeys_[kept] = previousKeys_[k];
      placeOf_[kept++] = placeOf_[k];
    }
  }
  previousKeys_.resize(kept);
  placeOf_.resize(kept);
}

}  // namespace engine::physics_detail
