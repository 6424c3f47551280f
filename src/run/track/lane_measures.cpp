/*
 * Searches the kept lanes in order for equal points, then either copies the four measured fields
 * into the caller's lane or measures it and appends a copy.
 */
#include "src/run/track/lane_measures.hpp"

#include <cstring>

namespace game {

namespace {
bool SamePoints(const std::vector<engine::Vector3>& a, const std::vector<engine::Vector3>& b) {
  // The bytes are compared, so 0.0 and -0.0 differ; two empty lists match without calling memcmp
  // on possibly null data.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(engine::Vector3)) == 0);
}
}  // namespace

void LaneMeasures::Measure(TrackLane& lane) {
  for (const TrackLane& kept : kept_) {
    if (!SamePoints(kept.points, lane.points)) continue;
    if (kept.totalLength > 0.0f) {
      lane.totalLength = kept.totalLength;
      lane.segmentLength = kept.segmentLength;
      lane.percentLimiter = kept.percentLimiter;
      lane.blocked = kept.blocked;
    } else {
      lane.CalculateTrackLength();
    }
    // A zero-length match also stops here, so no point list is kept twice.
    return;
  }
  lane.CalculateTrackLength();
  TrackLane measured;
  measured.points = lane.points;
  measured.totalLength = lane.totalLength;
  measured.segmentLength = lane.segmentLength;
  measured.percentLimiter = lane.percentLimiter;
  measured.blocked = lane.blocked;
  kept_.push_back(std::move(measured));
}

}  // namespace game
