#include "engine/physics/broad_phase.hpp"

#include <algorithm>
#include <type_traits>

#include "engine/math/mathf.hpp"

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

void BroadPhase::FindPairs(std::span<const Bounds> boxes, std::vector<std::pair<int, int>>& pairs,
                           std::span<const Filter> filters) {
  pairs.clear();
  // Chosen afresh when there is no sweep to go on from, and every kAxisInterval sweeps.
  int axis = axis_;
  if (proxies_.empty() || ++sweepsOnAxis_ >= kAxisInterval) {
    axis = SpreadAxis(boxes);
    sweepsOnAxis_ = 0;
  }
  const std::size_t count = boxes.size();
  const bool filtered = filters.size() == count;
  // The box's edges, with the sweep's axes known at compile time (one instantiation per axis):
  // the coordinates are read straight from the fields.
  const auto edges = [&]<int Axis>(Proxy& proxy, std::integral_constant<int, Axis>) {
    constexpr int kAxis1 = Axis == 0 ? 1 : 0;
    constexpr int kAxis2 = Axis == 2 ? 1 : 2;
    const auto index = static_cast<std::size_t>(proxy.index);
    const Bounds& box = boxes[index];
    proxy.min = box.center[Axis] - box.extents[Axis];
    proxy.max = box.center[Axis] + box.extents[Axis];
    proxy.otherMin = {box.center[kAxis1] - box.extents[kAxis1], box.center[kAxis2] - box.extents[kAxis2]};
    proxy.otherMax = {box.center[kAxis1] + box.extents[kAxis1], box.center[kAxis2] + box.extents[kAxis2]};
    proxy.filter = filtered ? filters[index] : Filter{};
  };
  const auto before = [](const Proxy& a, const Proxy& b) { return a.min != b.min ? a.min < b.min : a.index < b.index; };
  const auto sortAlong = [&]<int Axis>(std::integral_constant<int, Axis> tag) {
    if (axis == axis_ && !proxies_.empty()) {
      // The boxes are those of the last sweep with the same indices, give or take the ones added
      // (at the end) or removed (from the end): keep last step's order, which is nearly right, and
      // finish it by insertion. The proxies hold each index below the last count once.
      const std::size_t kept = proxies_.size();
      if (count < kept)
        std::erase_if(proxies_, [count](const Proxy& proxy) { return static_cast<std::size_t>(proxy.index) >= count; });
      for (std::size_t i = kept; i < count; ++i) proxies_.emplace_back().index = static_cast<int>(i);
      // One pass: each proxy takes its new edges and moves back into the sorted run before it.
      for (std::size_t i = 0; i < proxies_.size(); ++i) {
        edges(proxies_[i], tag);
        if (i == 0 || !before(proxies_[i], proxies_[i - 1])) continue;  // in place already: most of them
        const Proxy moving = proxies_[i];
        std::size_t at = i;
        for (; at > 0 && before(moving, proxies_[at - 1]); --at) proxies_[at] = proxies_[at - 1];
        proxies_[at] = moving;
      }
    } else {
      axis_ = axis;
      proxies_.clear();
      for (std::size_t i = 0; i < count; ++i) {
        proxies_.emplace_back().index = static_cast<int>(i);
        edges(proxies_.back(), tag);
      }
      std::sort(proxies_.begin(), proxies_.end(), before);
    }
  };
  switch (axis) {
    case 0:
      sortAlong(std::integral_constant<int, 0>{});
      break;
    case 1:
      sortAlong(std::integral_constant<int, 1>{});
      break;
    default:
      sortAlong(std::integral_constant<int, 2>{});
      break;
  }
  // Sorted by the lower edge, a later box overlaps on the sweep axis exactly while its lower
  // edge lies before this one's upper edge; the other two axes and the filter decide the rest.
  // A passive box looks only at the active ones after it, through the index of the next active
  // proxy (a crowd of passive boxes, such as a board of buttons, then costs nothing).
  const std::size_t total = proxies_.size();
  nextActive_.resize(total + 1);
  nextActive_[total] = total;
  for (std::size_t i = total; i-- > 0;) nextActive_[i] = proxies_[i].filter.active ? i : nextActive_[i + 1];
  float reach = -Mathf::Infinity;
  for (std::size_t i = 0; i < total; ++i) {
    Proxy& first = proxies_[i];
    reach = Mathf::Max(reach, first.max);
    first.reach = reach;
    const bool active = first.filter.active;
    for (std::size_t j = active ? i + 1 : nextActive_[i + 1]; j < total && proxies_[j].min <= first.max;
         j = active ? j + 1 : nextActive_[j + 1]) {
      const Proxy& second = proxies_[j];
      if ((first.filter.ignores & second.filter.layerBit) != 0 || (second.filter.ignores & first.filter.layerBit) != 0)
        continue;
      // The same comparisons as Bounds::Intersects (a NaN edge fails them), so a pair found
      // needs no box test of its own.
      if (!(second.max >= first.min && first.otherMin[0] <= second.otherMax[0] &&
            first.otherMax[0] >= second.otherMin[0] && first.otherMin[1] <= second.otherMax[1] &&
            first.otherMax[1] >= second.otherMin[1]))
        continue;
      pairs.emplace_back(std::min(first.index, second.index), std::max(first.index, second.index));
    }
  }
}

void BroadPhase::Query(std::span<const Bounds> boxes, const Bounds& query, std::vector<int>& hits) const {
  hits.clear();
  (void)boxes;  // the proxies hold the edges of these boxes, in sweep order
  const int axis1 = axis_ == 0 ? 1 : 0;
  const int axis2 = axis_ == 2 ? 1 : 2;
  const float center[3] = {query.center.x, query.center.y, query.center.z};
  const float extents[3] = {query.extents.x, query.extents.y, query.extents.z};
  const float low = center[axis_] - extents[axis_];
  const float high = center[axis_] + extents[axis_];
  const float otherLow[2] = {center[axis1] - extents[axis1], center[axis2] - extents[axis2]};
  const float otherHigh[2] = {center[axis1] + extents[axis1], center[axis2] + extents[axis2]};
  // Proxies before `first` all end before the query begins; those from `last` on begin after it.
  const auto first = std::partition_point(proxies_.begin(), proxies_.end(),
                                          [low](const Proxy& proxy) { return proxy.reach < low; });
  const auto last = std::partition_point(first, proxies_.end(), [high](const Proxy& proxy) { return proxy.min <= high; });
  // The same edges as Bounds::Intersects compares, read from the proxies in order.
  for (auto at = first; at != last; ++at) {
    if (!(at->min <= high && at->max >= low)) continue;
    if (at->otherMin[0] <= otherHigh[0] && at->otherMax[0] >= otherLow[0] && at->otherMin[1] <= otherHigh[1] &&
        at->otherMax[1] >= otherLow[1])
      hits.push_back(at->index);
  }
}

}  // namespace engine::physics_detail
