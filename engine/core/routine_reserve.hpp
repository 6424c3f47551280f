#pragma once

#include <utility>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

// Puts `count` frames of the routine that `make` creates into the routine frame pool: the
// routines are created without being started and destroyed at once, so their frames wait in the
// pool. A component calls it when its object is created for each routine it may run during
// play, so that starting up to `count` of them at once later allocates nothing.
template <typename Make>
void ReserveRoutineFrames(int count, Make&& make) {
  std::vector<Routine> held;
  held.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) held.push_back(make());
}

}  // namespace engine
