#include "engine/physics/overlap_tracker.hpp"

#include <algorithm>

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
}  // namespace

void OverlapTracker::EndStep(std::vector<ContactEvent>& events) {
  events.clear();
  constexpr PairLess less;
  std::sort(current_.begin(), current_.end(), less);
  // Exits, then enters, then stays, each in pair order: one walk of both sorted sets puts the
  // exits in place and notes for each current pair whether it enters or stays; two walks of the
  // current set then add those.
  currentPhases_.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && less(previous_[i], current_[j]))) {
      events.push_back({ContactPhase::Exit, previous_[i], false});
      ++i;
    } else if (i == previous_.size() || less(current_[j], previous_[i])) {
      currentPhases_.push_back(ContactPhase::Enter);
      ++j;
    } else {
      currentPhases_.push_back(ContactPhase::Stay);
      ++i;
      ++j;
    }
  }
  for (std::size_t k = 0; k < current_.size(); ++k)
    if (currentPhases_[k] == ContactPhase::Enter) events.push_back({ContactPhase::Enter, current_[k], false});
  for (std::size_t k = 0; k < current_.size(); ++k)
    if (currentPhases_[k] == ContactPhase::Stay) events.push_back({ContactPhase::Stay, current_[k], false});
  std::swap(previous_, current_);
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
