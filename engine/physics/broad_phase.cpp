#include "engine/physics/broad_phase.hpp"

#include <algorithm>

namespace engine::physics_detail {

namespace {
// The axis along which the box centres vary most.
int SpreadAxis(std::span<const Bounds> boxes) {
  if (boxes.empty()) return 0;
  Vector3 sum;
  Vector3 sumSquares;
  for (const Bounds& box : boxes) {
    sum += box.center;
    sumSquares += Vector3::Scale(box.center, box.center);
  }
  const float n = static_cast<float>(boxes.size());
  const Vector3 mean = sum / n;
  const Vector3 variance = sumSquares / n - Vector3::Scale(mean, mean);
  int axis = 0;
  if (variance.y > variance[axis]) axis = 1;
  if (variance.z > variance[axis]) axis = 2;
  return axis;
}
}  // namespace

void BroadPhase::FindPairs(std::span<const Bounds> boxes, std::vector<std::pair<int, int>>& pairs) {
  pairs.clear();
  const int axis = SpreadAxis(boxes);
  proxies_.clear();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Bounds& box = boxes[i];
    proxies_.push_back({box.center[axis] - box.extents[axis], box.center[axis] + box.extents[axis], static_cast<int>(i)});
  }
  std::sort(proxies_.begin(), proxies_.end(), [](const Proxy& a, const Proxy& b) {
    return a.min != b.min ? a.min < b.min : a.index < b.index;
  });
  for (std::size_t i = 0; i < proxies_.size(); ++i) {
    const Proxy& first = proxies_[i];
    const Bounds& firstBox = boxes[static_cast<std::size_t>(first.index)];
    for (std::size_t j = i + 1; j < proxies_.size() && proxies_[j].min <= first.max; ++j) {
      const int other = proxies_[j].index;
      if (!firstBox.Intersects(boxes[static_cast<std::size_t>(other)])) continue;
      pairs.emplace_back(std::min(first.index, other), std::max(first.index, other));
    }
  }
}

}  // namespace engine::physics_detail
