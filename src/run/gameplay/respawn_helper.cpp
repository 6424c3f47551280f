/*
 * Forwards overlaps to the RespawnController with the current game time, the same clock its
 * clearance wait compares against.
 */
#include "src/run/gameplay/respawn_helper.hpp"

#include "src/foundation/util/layers.hpp"
#include "src/run/gameplay/respawn_controller.hpp"

namespace game {

void RespawnHelper::OnTriggerStay(engine::Collider& other) {
  if (other.GetGameObject().Layer() != Layers::CarTriggerLayer()) return;
  if (RespawnController* respawn = RespawnController::Instance()) respawn->IsTriggerStay(engine::Time::GameTime());
}

}  // namespace game
