#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/bounds.hpp"

namespace engine::physics_detail {

// Finds the boxes that overlap, by sweep and prune, and answers box queries against the boxes
// of the last sweep.
//
// - The sweep runs along the axis along which the boxes' centres spread most (the road runs along
//   z, a row of pieces along x), looked for again every kAxisInterval sweeps: the axis changes
//   only the work, never the pairs or the hits, so it needs not follow every step. It sorts the boxes by their lower edge on it and sweeps: a box is
//   tested only against the boxes whose lower edge lies before its upper edge.
// - A query takes the sorted boxes whose lower edge lies before its upper edge, from the first
//   one whose upper edge (or that of a box before it) reaches its lower edge: a binary search at
//   each end, then a test of the boxes between.
// - Touching boxes count as overlapping: a pair found passes Bounds::Intersects exactly.
// - A pair filter, when given, leaves out pairs before their boxes are compared.
// - Buffers are kept between calls; no allocation once warm.
class BroadPhase {
 public:
  // What each box brings to the pair filter: a pair is left out when `ignores` of one has a bit
  // of `layerBit` of the other, or when neither box is `active`.
  struct Filter {
    std::uint32_t layerBit = 0;
    std::uint32_t ignores = 0;
    bool active = true;
  };

  // Appends to `pairs` (cleared first) every index pair (i, j), i < j, of overlapping boxes
  // that the filters (one per box; none: every pair) let through.
  void FindPairs(std::span<const Bounds> boxes, std::vector<std::pair<int, int>>& pairs,
                 std::span<const Filter> filters = {});
  // Puts into `hits` (cleared first) the index of every box of the last FindPairs call that
  // overlaps `query`, in no set order. `boxes` must be the span that call was given.
  void Query(std::span<const Bounds> boxes, const Bounds& query, std::vector<int>& hits) const;
  void Reserve(std::size_t boxes) {
    proxies_.reserve(boxes);
    nextActive_.reserve(boxes + 1);
  }

 private:
  struct Proxy {
    float min = 0.0f;
    float max = 0.0f;
    float reach = 0.0f;  // the largest `max` of this proxy and those sorted before it
    int index = 0;
    // The box's edges on the two other axes, and its filter.
    std::array<float, 2> otherMin{};
    std::array<float, 2> otherMax{};
    Filter filter;
  };
  std::vector<Proxy> proxies_;
  static constexpr int kAxisInterval = 32;
  std::vector<std::size_t> nextActive_;  // per sorted proxy, the first active one from it on
  int axis_ = 0;
  int sweepsOnAxis_ = 0;  // sweeps since the axis was last chosen
};

}  // namespace engine::physics_detail
