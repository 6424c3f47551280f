/*
 * Scales the per-second rotation by the frame's duration, so the speed does not depend on the
 * frame rate.
 */
#include "src/screens/view/rotator.hpp"

namespace game {

void Rotator::Update() { GetTransform().Rotate(rotation * engine::Time::DeltaTime()); }

}  // namespace game
