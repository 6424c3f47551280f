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
// - The boxes are split into parts by their filters: boxes of two filters that may pair share a
//   part, so no pair is ever left across two parts (traffic triggers that meet only their own
//   layer sweep apart from the rest, and never visit the boxes their layer ignores). Filters
//   seen before keep their part; a new one splits the boxes afresh. Within a part the active
//   boxes and the passive ones are kept apart: two passive boxes never pair, and are never
//   compared.
// - The boxes are swept along the axis along which their centres spread most (the road runs
//   along z, a row of pieces along x), looked for again every kAxisInterval sweeps: the axis
//   changes only the work, never the pairs or the hits, so it needs not follow every step. Each
//   list is kept sorted by the boxes' lower edge on it (last step's order, finished by
//   insertion), and a box is tested only against the boxes whose lower edge lies between its
//   own and its upper edge: among the active boxes of its part, and, for an active box, among
//   the passive ones (the two sorted lists walked together).
// - A query looks in each list at the sorted boxes whose lower edge lies before its upper edge,
//   from the first one whose upper edge (or that of a box before it) reaches its lower edge: a
//   binary search at each end, then a test of the boxes between.
// - Touching boxes count as overlapping: a pair found passes Bounds::Intersects exactly. A box
//   with a NaN edge meets nothing, as Bounds::Intersects has it; it is kept at the end of its
//   list, out of the way of the sorted boxes.
// - A pair filter, when given, leaves out pairs before their boxes are compared, and so do body
//   keys: two boxes with the same key other than 0 never pair (the colliders of one body).
// - Buffers are kept between calls; no allocation once warm.
class BroadPhase {
 public:
  // What each box brings to the pair filter: a pair is left out when `ignores` of one has a bit
  // of `layerBit` of the other, or when neither box is `active`.
  struct Filter {
    std::uint32_t layerBit = 0;
    std::uint32_t ignores = 0;
    bool active = true;
    friend bool operator==(const Filter&, const Filter&) = default;
  };

  // Appends to `pairs` (cleared first) every index pair (i, j), i < j, of overlapping boxes
  // that the filters (one per box; none: every pair) let through, in no set order. `changed`,
  // when given (one per box), names the boxes whose box or filter may differ from the last call's
  // at the same index (any other box must be exactly as it was then); none: any may. `bodies`,
  // when given (one per box), holds each box's body key (0: none); a box whose key differs from
  // the last call's counts as changed, and must be named so.
  void FindPairs(std::span<const Bounds> boxes, std::vector<std::pair<int, int>>& pairs,
                 std::span<const Filter> filters = {}, std::span<const std::uint8_t> changed = {},
                 std::span<const std::uint32_t> bodies = {});
  // Puts into `hits` (cleared first) the index of every box of the last FindPairs call that
  // overlaps `query`, in no set order. `boxes` must be the span that call was given.
  void Query(std::span<const Bounds> boxes, const Bounds& query, std::vector<int>& hits) const;
  // Makes room for this many boxes; each list takes an eighth of them (the boxes spread over
  // several lists), and grows once should it need more.
  void Reserve(std::size_t boxes);

 private:
  struct Proxy {
    float min = 0.0f;
    float max = 0.0f;
    float reach = 0.0f;  // the largest `max` of this proxy and those sorted before it in its list
    int index = 0;
    // The box's edges on the two other axes, its filter's masks (whether it is active goes by its
    // list) and its body key (0: none).
    std::array<float, 2> otherMin{};
    std::array<float, 2> otherMax{};
    std::uint32_t layerBit = 0;
    std::uint32_t ignores = 0;
    std::uint32_t body = 0;
  };
  using List = std::vector<Proxy>;
  // The boxes of a part: list 2p holds its active boxes, list 2p + 1 its passive ones.
  struct Part {
    bool activePairs = false;   // two of its active boxes may pair
    bool passivePairs = false;  // an active box may pair with a passive one
  };
  // The list for a filter seen at the last split; -1 for a new one.
  [[nodiscard]] int ListFor(const Filter& filter) const;
  // Box k's filter is filters[k & mask] (a mask of 0 gives every box the one filter).
  // Splits the filters into groups and the groups into parts, and places every box.
  void Regroup(std::span<const Filter> filters, std::size_t mask, std::size_t count);
  // Brings the lists up to date with the boxes, filters and body keys (box k's key is
  // bodies[k & bodyMask]; afresh, or only the lists holding a changed box when `changed` is
  // given), and sorts them; false when a box took a filter not
  // seen at the last split. Adds to `reshaped` the lists whose proxies it changed (bit l for list
  // l, the lists from 63 on sharing bit 63).
  template <int Axis>
  bool Refresh(std::span<const Bounds> boxes, std::span<const Filter> filters, std::size_t mask,
               std::span<const std::uint32_t> bodies, std::size_t bodyMask, bool afresh,
               std::span<const std::uint8_t> changed, std::uint64_t& reshaped);

  static constexpr int kAxisInterval = 32;
  static constexpr std::size_t kExpectedGroups = 32;
  static constexpr std::size_t kRoomyParts = 4;  // parts whose lists Reserve makes room in
  std::vector<List> lists_;
  std::vector<Part> parts_;
  std::vector<Filter> groups_;    // the distinct filters of the last split
  std::vector<int> groupPart_;    // per group, its part
  std::vector<int> listOf_;       // per box, the list holding its proxy
  std::vector<int> arrivals_;     // boxes to add to a list, in FindPairs
  std::size_t reserved_ = 0;      // the boxes of Reserve
  int axis_ = 0;
  int sweepsOnAxis_ = 0;  // sweeps since the axis was last chosen
};

}  // namespace engine::physics_detail
