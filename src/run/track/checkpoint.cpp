/*
 * Computes the lane points from the checkpoint's current placement, stepping leftwards from the
 * outermost one.
 */
#include "src/run/track/checkpoint.hpp"

namespace game {

void Checkpoint::SetupLanes(int laneCount) {
  const std::size_t count = laneCount > 0 ? static_cast<std::size_t>(laneCount) : 0;
  if (lanes.size() != count) lanes.assign(count, engine::Vector3::Zero());
  if (count == 0) return;
  const engine::Transform& placement = GetTransform();
  const engine::Vector3 right = placement.Right();
  // Four lanes 4 apart start 4 * 3 * 0.5 = 6 to the right, then follow at 2, -2 and -6.
  lanes[0] = placement.Position() + right * (laneSpacing * static_cast<float>(laneCount - 1) * 0.5f);
  for (std::size_t k = 1; k < count; ++k) lanes[k] = lanes[k - 1] - right * laneSpacing;
}

}  // namespace game
