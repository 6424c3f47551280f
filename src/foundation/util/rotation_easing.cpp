#include "src/foundation/util/rotation_easing.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace game {

namespace {
// (+0, +0, +0, 1), as Quaternion::Identity() is: the bits of x, y and of z, w as two words,
// compared without a trip through memory.
bool IsIdentity(engine::Quaternion q) {
  static_assert(std::endian::native == std::endian::little);
  const auto bits = std::bit_cast<std::array<std::uint64_t, 2>>(q);
  return bits[0] == 0 && bits[1] == 0x3f80000000000000u;
}
}  // namespace

void RotationEasing::Toward(engine::Transform& part, engine::Quaternion target, float factor) {
  const engine::Quaternion current = part.LocalRotation();
  // At rest on the identity: Lerp of the identity toward itself is the identity for any factor
  // Clamp01 gives but NaN (x, y, z are 0 + 0 * t = +0, w is 1 + 0 * t = 1, a length of sqrt(1) = 1
  // that divides nothing), so the step would give back the rotation it read.
  if (IsIdentity(target) && IsIdentity(current) && !std::isnan(factor)) return;
  const engine::Quaternion eased = lerp_.Lerp(current, target, factor);
  if (!engine::SameBits(eased, current)) part.SetLocalRotation(eased);
}

}  // namespace game
