/*
 * Works out a wheel's turn for a speed, keeps it with that speed's bits, and applies it to each
 * wheel that still exists.
 */
#include "src/foundation/util/wheel_spin.hpp"

#include "engine/math/quaternion_inline.hpp"

namespace game {

using engine::Quaternion;

[[gnu::noinline]] void WheelSpin::Renew(float speed) {
  speedBits_ = std::bit_cast<std::uint32_t>(speed);
  step_ = engine::AngleAxisInline(speed / divisor_ * engine::Mathf::Rad2Deg, engine::Vector3::Right());
  filled_ = true;
}

void WheelSpin::Turn(const std::vector<engine::Ref<engine::Transform>>& wheels, float speed) {
  if (wheels.empty()) return;
  const Quaternion step = Step(speed);
  // Multiplying on the right applies the step in the wheel's own axes, after its present rotation.
  for (const auto& wheel : wheels)
    if (engine::Transform* each = wheel.Get()) each->SetLocalRotation(each->LocalRotation() * step);
}

}  // namespace game
