#include "src/foundation/util/rotation_easing.hpp"

namespace game {

void RotationEasing::Toward(engine::Transform& part, engine::Quaternion target, float factor) {
  const engine::Quaternion current = part.LocalRotation();
  const engine::Quaternion eased = lerp_.Lerp(current, target, factor);
  if (!engine::SameBits(eased, current)) part.SetLocalRotation(eased);
}

}  // namespace game
