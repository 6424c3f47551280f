#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/math/bounds.hpp"

namespace engine::physics_detail {

// Finds the boxes that overlap, by sweep and prune.
//
// - Each call picks the axis along which the boxes' centres spread most (the road runs along z,
//   a row of pieces along x), sorts the boxes by their lower edge on it and sweeps: a box is
//   tested only against the boxes whose lower edge lies before its upper edge.
// - Touching boxes count as overlapping, as in Bounds::Intersects.
// - Buffers are kept between calls; no allocation once warm.
class BroadPhase {
 public:
  // Appends to `pairs` (cleared first) every index pair (i, j), i < j, of overlapping boxes.
  void FindPairs(std::span<const Bounds> boxes, std::vector<std::pair<int, int>>& pairs);
  void Reserve(std::size_t boxes) { proxies_.reserve(boxes); }

 private:
  struct Proxy {
    float min = 0.0f;
    float max = 0.0f;
    int index = 0;
  };
  std::vector<Proxy> proxies_;
};

}  // namespace engine::physics_detail
