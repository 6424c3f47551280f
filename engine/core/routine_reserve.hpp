#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

// Puts `count` frames of the routine that `make` creates into the routine frame pool: the
// routines are created without being started and destroyed at once, so their frames wait in the
// pool. A component calls it when its object is created for each routine it may run during
// play, so that starting up to `count` of them at once later allocates nothing.
// The routines are held on the stack for the usual few, so that a component woken during play
// (an object first switched on) reserves without allocating when the pool already has frames.
template <typename Make>
void ReserveRoutineFrames(int count, Make&& make) {
  constexpr int kOnStack = 8;
  if (count <= kOnStack) {
    std::array<Routine, kOnStack> held;
    for (int i = 0; i < count; ++i) held[static_cast<std::size_t>(i)] = make();
    return;
  }
  std::vector<Routine> held;
  held.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) held.push_back(make());
}

}  // namespace engine
