#include "engine/physics/overlap_tracker.hpp"

#include <algorithm>

namespace engine::physics_detail {

namespace {
// An id as one integer that orders as the id does (slot, then generation).
std::uint64_t Packed(ObjectId id) { return (std::uint64_t{id.slot} << 32) | id.generation; }

// By the lower id, the higher id, then the kind.
bool PairLess(const TrackedPair& x, const TrackedPair& y) {
  const std::uint64_t ax = Packed(x.a);
  const std::uint64_t ay = Packed(y.a);
  if (ax != ay) return ax < ay;
  const std::uint64_t bx = Packed(x.b);
  const std::uint64_t by = Packed(y.b);
  if (bx != by) return bx < by;
  return x.kind < y.kind;
}
}  // namespace

void OverlapTracker::EndStep(std::vector<ContactEvent>& events) {
  events.clear();
  std::sort(current_.begin(), current_.end(), PairLess);
  // Exits, then enters, then stays: one walk of both sorted sets per phase, each in pair order.
  for (const ContactPhase wanted : {ContactPhase::Exit, ContactPhase::Enter, ContactPhase::Stay}) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previous_.size() || j < current_.size()) {
      if (j == current_.size() || (i < previous_.size() && PairLess(previous_[i], current_[j]))) {
        if (wanted == ContactPhase::Exit) events.push_back({ContactPhase::Exit, previous_[i], false});
        ++i;
      } else if (i == previous_.size() || PairLess(current_[j], previous_[i])) {
        if (wanted == ContactPhase::Enter) events.push_back({ContactPhase::Enter, current_[j], false});
        ++j;
      } else {
        if (wanted == ContactPhase::Stay) events.push_back({ContactPhase::Stay, current_[j], false});
        ++i;
        ++j;
      }
    }
  }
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
