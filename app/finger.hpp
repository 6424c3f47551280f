#pragma once

#include "engine/core/event.hpp"

namespace app {

// The rider's finger on the run's touch area. It comes down only once the run listens to the
// touch area (the driving controller has started), as a rider's finger comes down after the
// start: a press made earlier would hold the throttle without ever being announced.
class Finger {
 public:
  Finger();

  // Holds (true) or lifts (false) the finger; nothing happens when it is already so, or while
  // the run does not listen yet.
  void Press(bool hold);
  [[nodiscard]] bool Holding() const { return holding_; }

 private:
  engine::Subscription started_;
  bool runListens_ = false;
  bool holding_ = false;
};

}  // namespace app
