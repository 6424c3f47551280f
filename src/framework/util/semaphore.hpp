#pragma once

#include "engine/core/event.hpp"

namespace framework {

// A counter of open entries: `Locked` when it leaves 0, `Unlocked` when it returns to 0.
// Releasing at 0 reports "Semaphore exception: Value is 0 when trying to release" through
// `Exceptions::Throw` and leaves the value at 0; the result says whether it released.
class Semaphore {
 public:
  [[nodiscard]] int Value() const { return value_; }
  [[nodiscard]] bool IsLocked() const { return value_ != 0; }
  [[nodiscard]] bool IsUnlocked() const { return value_ == 0; }
  void Raise();
  bool Release();

  engine::Event<> Locked{"Semaphore.Locked"};
  engine::Event<> Unlocked{"Semaphore.Unlocked"};

 private:
  int value_ = 0;
};

}  // namespace framework
