#pragma once

#include <array>

namespace engine {
class Collider;
}

namespace app {

// The automatic player: holds the finger (faster, inner-left position) while the way ahead on
// the left is free, and releases it (cruise, inner-right position) when a car blocks the left
// and the right is free. It looks only at what a player sees: the cars ahead and where they are
// across the road.
class AutoDriver {
 public:
  // True to hold the finger on the screen this frame.
  bool Decide();

 private:
  std::array<engine::Collider*, 64> seen_{};
  bool holding_ = true;
};

}  // namespace app
