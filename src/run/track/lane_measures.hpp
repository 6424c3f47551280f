#pragma once

#include <vector>

#include "engine/math/vector3.hpp"
#include "src/run/track/track_lane.hpp"

namespace game {

// The measures of the lanes measured so far, each kept with the points it was measured from.
// Every copy built from one piece template lays out the same lanes, and measuring a lane (sixty
// spline samples a segment) is the costliest part of building a piece: a lane whose points are
// those of a kept one, bit for bit, takes the kept lengths, shares and flags, which are exactly
// what measuring it gives.
class LaneMeasures {
 public:
  // `lane.CalculateTrackLength()`, answered from a kept lane with the same points when there is
  // one. A lane of zero length is always measured again, for its warning.
  void Measure(TrackLane& lane);

 private:
  std::vector<TrackLane> kept_;
};

}  // namespace game
