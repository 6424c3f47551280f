#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/engine.hpp"

namespace game {

// Spins wheel models with the speed: each frame every wheel turns about its own x axis by
// Quaternion::AngleAxis(speed / divisor * Rad2Deg, right), the divisor fixed per model. A car's
// speed repeats frame after frame, so the turn is kept for the last speed (the same bits give the
// same turn); the speed is compared as one word in a register, before the division.
class WheelSpin {
 public:
  explicit WheelSpin(float divisor) : divisor_(divisor) {}

  // The turn for `speed`, worked out only for a speed other than the last one.
  [[nodiscard]] engine::Quaternion Step(float speed) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(speed);
    if (!filled_ || bits != speedBits_) Renew(speed);
    return step_;
  }
  // Turns every wheel by the step for `speed`.
  void Turn(const std::vector<engine::Ref<engine::Transform>>& wheels, float speed);

 private:
  void Renew(float speed);

  std::uint32_t speedBits_ = 0;
  bool filled_ = false;
  float divisor_;
  engine::Quaternion step_;
};

}  // namespace game
