#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

// A waypoint of a lane in the lane-block world; `speed` is the speed at which the segment that
// ends here may be driven.
class Waypoint : public engine::Component {
 public:
  float speed = 0.0f;
};

// One lane's waypoint objects in driving order, each carrying a `Waypoint`.
struct LaneWaypoints {
  std::vector<engine::Ref<engine::GameObject>> waypoints;

  engine::Ref<engine::GameObject>& operator[](int index) { return waypoints[static_cast<std::size_t>(index)]; }
  const engine::Ref<engine::GameObject>& operator[](int index) const { return waypoints[static_cast<std::size_t>(index)]; }
  [[nodiscard]] int Count() const { return static_cast<int>(waypoints.size()); }
};

}  // namespace game
