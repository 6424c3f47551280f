#include "engine/physics/broad_phase.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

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


// A set of lists as bits: list l is bit l, and the lists from kLastListBit on share its bit.
constexpr std::size_t kLastListBit = 63;
constexpr std::uint64_t kEveryList = ~std::uint64_t{0};
std::uint64_t ListBit(std::size_t list) { return std::uint64_t{1} << std::min(list, kLastListBit); }
bool InMask(std::uint64_t lists, std::size_t list) { return (lists & ListBit(list)) != 0; }

// Whether boxes of these filters may pair.
bool MayPair(const BroadPhase::Filter& a, const BroadPhase::Filter& b) {
  return (a.active || b.active) && (a.ignores & b.layerBit) == 0 && (b.ignores & a.layerBit) == 0;
}

// Whether a proxy in a list of active boxes or not holds this filter: the two masks compared as
// one word (they lie side by side in both), then the kind.
template <typename Proxy>
bool SameFilter(const BroadPhase::Filter& filter, const Proxy& proxy, bool active) {
  static_assert(offsetof(BroadPhase::Filter, ignores) == sizeof(std::uint32_t));
  static_assert(offsetof(Proxy, ignores) == offsetof(Proxy, layerBit) + sizeof(std::uint32_t));
  std::uint64_t masksA = 0;
  std::uint64_t masksB = 0;
  std::memcpy(&masksA, &filter.layerBit, sizeof(masksA));
  std::memcpy(&masksB, &proxy.layerBit, sizeof(masksB));
  return masksA == masksB && filter.active == active;
}

template <typename Proxy>
void TakeMasks(Proxy& proxy, const BroadPhase::Filter& filter) {
  proxy.layerBit = filter.layerBit;
  proxy.ignores = filter.ignores;
}

// The sweep order: by the lower edge, then by the box's index (no edge is NaN in a list).
template <typename Proxy>
bool Before(const Proxy& a, const Proxy& b) {
  return a.min != b.min ? a.min < b.min : a.index < b.index;
}

// Adds the pair when the layers let it through, the boxes are not of one body and they meet.
// `second.min <= first.max` holds already; the rest are the same comparisons as
// Bounds::Intersects (a NaN edge fails them), so a pair found needs no box test of its own.
template <typename Proxy>
[[gnu::always_inline]] inline void Meet(const Proxy& first, const Proxy& second, std::vector<std::pair<int, int>>& pairs) {
  if ((first.ignores & second.layerBit) != 0 || (second.ignores & first.layerBit) != 0)
    return;
  if (first.body != 0 && first.body == second.body) return;
  if (!(second.max >= first.min && first.otherMin[0] <= second.otherMax[0] && first.otherMax[0] >= second.otherMin[0] &&
        first.otherMin[1] <= second.otherMax[1] && first.otherMax[1] >= second.otherMin[1]))
    return;
  pairs.emplace_back(std::min(first.index, second.index), std::max(first.index, second.index));
}

template <typename Proxy>
void SetReach(std::span<Proxy> list) {
  float reach = -Mathf::Infinity;
  for (Proxy& proxy : list) proxy.reach = reach = Mathf::Max(reach, proxy.max);
}

// The pairs among one sorted list's active boxes (the reach is set on the way).
template <typename Proxy>
void SweepActive(std::span<Proxy> list, std::vector<std::pair<int, int>>& pairs) {
  const std::size_t total = list.size();
  float reach = -Mathf::Infinity;
  for (std::size_t i = 0; i < total; ++i) {
    Proxy& first = list[i];
    first.reach = reach = Mathf::Max(reach, first.max);
    for (std::size_t j = i + 1; j < total && list[j].min <= first.max; ++j) Meet(first, list[j], pairs);
  }
}

// The first box of the sorted list from `from` on whose reach (set) is at least `low`: the boxes
// before it from `from` on all end before `low`.
template <typename Proxy>
std::size_t FirstReaching(std::span<const Proxy> list, std::size_t from, float low) {
  const auto reaching = std::partition_point(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(),
                                             [low](const Proxy& proxy) { return proxy.reach < low; });
  return static_cast<std::size_t>(reaching - list.begin());
}

// The pairs of an active box and a passive one: the two sorted lists walked together, each box
// against the boxes of the other list that begin after it and before its upper edge (the reach
// of both lists set). A run of boxes of one list that all end before the other list's next box
// begins meets none of that list's boxes left (those it passed met it already): it is passed in
// one binary search (the buttons of the screens stand in a crowd far from the road).
template <typename Proxy>
void SweepAcross(std::span<const Proxy> active, std::span<const Proxy> passive, std::vector<std::pair<int, int>>& pairs) {
  std::size_t a = 0;
  std::size_t p = 0;
  while (a < active.size() && p < passive.size()) {
    if (Before(active[a], passive[p])) {
      if (active[a].reach < passive[p].min) {
        a = FirstReaching(active, a, passive[p].min);
        continue;
      }
      const Proxy& first = active[a++];
      for (std::size_t j = p; j < passive.size() && passive[j].min <= first.max; ++j) Meet(first, passive[j], pairs);
    } else {
      if (passive[p].reach < active[a].min) {
        p = FirstReaching(passive, p, active[a].min);
        continue;
      }
      const Proxy& first = passive[p++];
      for (std::size_t j = a; j < active.size() && active[j].min <= first.max; ++j) Meet(first, active[j], pairs);
    }
  }
}
}  // namespace

void BroadPhase::Reserve(std::size_t boxes) {
  reserved_ = boxes;
  listOf_.reserve(boxes);
  arrivals_.reserve(boxes);
  // Room for the filters and parts of a busy scene, and the lists of the first few parts.
  groups_.reserve(kExpectedGroups);
  groupPart_.reserve(kExpectedGroups);
  parts_.reserve(kExpectedGroups);
  lists_.reserve(2 * kExpectedGroups);
  if (parts_.size() < kRoomyParts) {
    parts_.resize(kRoomyParts);
    lists_.resize(2 * kRoomyParts);
  }
  for (List& list : lists_) list.reserve(boxes / 8);
}

int BroadPhase::ListFor(const Filter& filter) const {
  for (std::size_t g = 0; g < groups_.size(); ++g)
    if (groups_[g] == filter) return 2 * groupPart_[g] + (filter.active ? 0 : 1);
  return -1;
}

void BroadPhase::Regroup(std::span<const Filter> filters, std::size_t mask, std::size_t count) {
  // The distinct filters (few: one per layer and kind of box), each box's noted in listOf_.
  groups_.clear();
  listOf_.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const Filter& filter = filters[k & mask];
    const auto at = std::find(groups_.begin(), groups_.end(), filter);
    listOf_[k] = static_cast<int>(at - groups_.begin());
    if (at == groups_.end()) groups_.push_back(filter);
  }
  // Groups that may pair join one part: each group points to a group of its part below or at it,
  // the lowest one pointing to itself.
  const std::size_t groups = groups_.size();
  groupPart_.resize(groups);
  for (std::size_t g = 0; g < groups; ++g) groupPart_[g] = static_cast<int>(g);
  const auto lowest = [this](std::size_t g) {
    while (groupPart_[g] != static_cast<int>(g)) g = static_cast<std::size_t>(groupPart_[g]);
    return g;
  };
  for (std::size_t g = 0; g < groups; ++g)
    for (std::size_t h = g + 1; h < groups; ++h)
      if (MayPair(groups_[g], groups_[h])) {
        const std::size_t a = lowest(g);
        const std::size_t b = lowest(h);
        groupPart_[std::max(a, b)] = static_cast<int>(std::min(a, b));
      }
  // Number the parts by their lowest group (met first): a group's pointer then names its part.
  std::size_t parts = 0;
  for (std::size_t g = 0; g < groups; ++g) {
    const auto to = static_cast<std::size_t>(groupPart_[g]);
    groupPart_[g] = to == g ? static_cast<int>(parts++) : groupPart_[to];
  }
  if (parts_.size() < parts) {
    parts_.resize(parts);
    lists_.resize(2 * parts);
    Reserve(reserved_);
  }
  for (Part& part : parts_) part = Part{};
  for (List& list : lists_) list.clear();
  for (std::size_t g = 0; g < groups; ++g)
    for (std::size_t h = g; h < groups; ++h)
      if (MayPair(groups_[g], groups_[h])) {  // then h is in g's part
        Part& part = parts_[static_cast<std::size_t>(groupPart_[g])];
        (groups_[g].active && groups_[h].active ? part.activePairs : part.passivePairs) = true;
      }
  for (std::size_t k = 0; k < count; ++k) {
    const Filter& group = groups_[static_cast<std::size_t>(listOf_[k])];
    listOf_[k] = 2 * groupPart_[static_cast<std::size_t>(listOf_[k])] + (group.active ? 0 : 1);
    lists_[static_cast<std::size_t>(listOf_[k])].emplace_back().index = static_cast<int>(k);
  }
}

template <int Axis>
bool BroadPhase::Refresh(std::span<const Bounds> boxes, std::span<const Filter> filters, std::size_t mask,
                         std::span<const std::uint32_t> bodies, std::size_t bodyMask, bool afresh,
                         std::span<const std::uint8_t> changed, std::uint64_t& reshaped) {
  // The box's edges, with the sweep's axes known at compile time: the coordinates are read
  // straight from the fields.
  constexpr int kAxis1 = Axis == 0 ? 1 : 0;
  constexpr int kAxis2 = Axis == 2 ? 1 : 2;
  const auto edges = [&](Proxy& proxy) {
    const Bounds& box = boxes[static_cast<std::size_t>(proxy.index)];
    proxy.body = bodies[static_cast<std::size_t>(proxy.index) & bodyMask];
    proxy.min = box.center[Axis] - box.extents[Axis];
    proxy.max = box.center[Axis] + box.extents[Axis];
    proxy.otherMin = {box.center[kAxis1] - box.extents[kAxis1], box.center[kAxis2] - box.extents[kAxis2]};
    proxy.otherMax = {box.center[kAxis1] + box.extents[kAxis1], box.center[kAxis2] + box.extents[kAxis2]};
    if (std::isnan(proxy.min) || std::isnan(proxy.max)) [[unlikely]] {
      // It meets nothing: sorted last, with edges across that fail every comparison.
      proxy.min = proxy.max = Mathf::Infinity;
      proxy.otherMin = proxy.otherMax = {std::nanf(""), std::nanf("")};
    }
  };
  const auto before = [](const Proxy& a, const Proxy& b) { return Before(a, b); };
  if (afresh) {
    reshaped = kEveryList;
    for (List& list : lists_) {
      for (Proxy& proxy : list) {
        edges(proxy);
        TakeMasks(proxy, filters[static_cast<std::size_t>(proxy.index) & mask]);
      }
      std::sort(list.begin(), list.end(), before);
    }
    return true;
  }
  // Last step's order is nearly right: one pass over each list holding a changed box, in which
  // each proxy takes its edges and body key again (an unchanged box gives bit for bit the edges
  // it gave, so they need no test of which boxes changed) and moves back into the sorted run
  // before it. A list without a changed box keeps its proxies and their order as they are. A box
  // whose filter changed may belong to another list now: it leaves this one, and joins its new
  // one below.
  const bool every = changed.empty();
  bool known = true;
  for (std::size_t l = 0; l < lists_.size(); ++l) {
    const std::span<Proxy> list(lists_[l]);
    if (!every && std::none_of(list.begin(), list.end(), [&](const Proxy& proxy) {
          return changed[static_cast<std::size_t>(proxy.index)] != 0;
        }))
      continue;
    reshaped |= ListBit(l);
    bool leaving = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      Proxy& proxy = list[i];
      const auto index = static_cast<std::size_t>(proxy.index);
      edges(proxy);
      if (const Filter& filter = filters[index & mask]; !SameFilter(filter, proxy, l % 2 == 0)) [[unlikely]] {
        TakeMasks(proxy, filter);
        const int to = ListFor(filter);
        if (to < 0) {
          known = false;
        } else if (to != static_cast<int>(l)) {
          listOf_[index] = to;
          arrivals_.push_back(proxy.index);
          leaving = true;
        }
      }
      if (i == 0 || list[i - 1].min < proxy.min || !before(proxy, list[i - 1])) continue;  // in place already: most of them
      const Proxy moving = proxy;
      std::size_t at = i;
      for (; at > 0 && before(moving, list[at - 1]); --at) list[at] = list[at - 1];
      list[at] = moving;
    }
    if (leaving)
      std::erase_if(lists_[l], [&](const Proxy& proxy) { return listOf_[static_cast<std::size_t>(proxy.index)] != static_cast<int>(l); });
  }
  if (!known) return false;
  for (const int k : arrivals_) {
    reshaped |= ListBit(static_cast<std::size_t>(listOf_[static_cast<std::size_t>(k)]));
    Proxy proxy;
    proxy.index = k;
    edges(proxy);
    TakeMasks(proxy, filters[static_cast<std::size_t>(k) & mask]);
    List& list = lists_[static_cast<std::size_t>(listOf_[static_cast<std::size_t>(k)])];
    list.insert(std::upper_bound(list.begin(), list.end(), proxy, before), proxy);
  }
  return true;
}

void BroadPhase::FindPairs(std::span<const Bounds> boxes, std::vector<std::pair<int, int>>& pairs,
                           std::span<const Filter> filters, std::span<const std::uint8_t> changed,
                           std::span<const std::uint32_t> bodies) {
  pairs.clear();
  const std::size_t count = boxes.size();
  const std::size_t kept = listOf_.size();  // the boxes of the last sweep
  // Chosen afresh when there is no sweep to go on from, and every kAxisInterval sweeps.
  int axis = axis_;
  if (kept == 0 || ++sweepsOnAxis_ >= kAxisInterval) {
    axis = SpreadAxis(boxes);
    sweepsOnAxis_ = 0;
  }
  // Without filters every box has the default one: a mask of 0 reads it for every index.
  static constexpr Filter kEvery{};
  const bool filtered = filters.size() == count;
  const std::span<const Filter> each = filtered ? filters : std::span<const Filter>(&kEvery, 1);
  const std::size_t mask = filtered ? ~std::size_t{0} : 0;
  // Without body keys every box has none.
  static constexpr std::uint32_t kNoBody = 0;
  const bool keyed = bodies.size() == count;
  const std::span<const std::uint32_t> keys = keyed ? bodies : std::span<const std::uint32_t>(&kNoBody, 1);
  const std::size_t bodyMask = keyed ? ~std::size_t{0} : 0;
  // The boxes are those of the last sweep with the same indices, give or take the ones added
  // (at the end) or removed (from the end).
  bool afresh = kept == 0 || axis != axis_;
  arrivals_.clear();
  if (!afresh) {
    if (count < kept)
      for (List& list : lists_)
        std::erase_if(list, [count](const Proxy& proxy) { return static_cast<std::size_t>(proxy.index) >= count; });
    listOf_.resize(count, -1);
    for (std::size_t k = kept; k < count && !afresh; ++k) {
      listOf_[k] = ListFor(each[k & mask]);
      afresh = listOf_[k] < 0;
      arrivals_.push_back(static_cast<int>(k));
    }
  }
  // The changed boxes, when known for every box.
  const std::span<const std::uint8_t> only = changed.size() == count ? changed : std::span<const std::uint8_t>{};
  // The lists whose proxies change (the ones left by removed boxes too).
  std::uint64_t reshaped = count < kept ? kEveryList : 0;
  const auto refresh = [&](bool fromScratch) {
    switch (axis) {
      case 0:
        return Refresh<0>(boxes, each, mask, keys, bodyMask, fromScratch, only, reshaped);
      case 1:
        return Refresh<1>(boxes, each, mask, keys, bodyMask, fromScratch, only, reshaped);
      default:
        return Refresh<2>(boxes, each, mask, keys, bodyMask, fromScratch, only, reshaped);
    }
  };
  if (afresh || !refresh(false)) {
    axis_ = axis;
    Regroup(each, mask, count);
    refresh(true);
  }
  // A list whose proxies are as they were keeps their reach.
  for (std::size_t p = 0; p < parts_.size(); ++p) {
    const std::span<Proxy> active(lists_[2 * p]);
    const std::span<Proxy> passive(lists_[2 * p + 1]);
    if (parts_[p].activePairs) {
      SweepActive(active, pairs);
    } else if (InMask(reshaped, 2 * p)) {
      SetReach(active);
    }
    if (InMask(reshaped, 2 * p + 1)) SetReach(passive);
    if (parts_[p].passivePairs) SweepAcross<Proxy>(active, passive, pairs);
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
  for (const List& list : lists_) {
    // A list whose boxes all begin after the query ends, or all end before it begins, has none.
    if (list.empty() || list.front().min > high || list.back().reach < low) continue;
    // Proxies before `first` all end before the query begins; those from `last` on begin after it.
    const auto first =
        std::partition_point(list.begin(), list.end(), [low](const Proxy& proxy) { return proxy.reach < low; });
    const auto last = std::partition_point(first, list.end(), [high](const Proxy& proxy) { return proxy.min <= high; });
    // The same edges as Bounds::Intersects compares, read from the proxies in order.
    for (auto at = first; at != last; ++at) {
      if (!(at->min <= high && at->max >= low)) continue;
      if (at->otherMin[0] <= otherHigh[0] && at->otherMax[0] >= otherLow[0] && at->otherMin[1] <= otherHigh[1] &&
          at->otherMax[1] >= otherLow[1])
        hits.push_back(at->index);
    }
  }
}

}  // namespace engine::physics_detail
