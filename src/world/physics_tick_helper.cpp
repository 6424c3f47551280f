/*
 * Awake registers this component as the shared instance only when CachedOnly finds none, so a
 * later one does not replace it.
 */
#include "src/world/physics_tick_helper.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<PhysicsTickHelper> PhysicsTickHelper::instance_;

PhysicsTickHelper* PhysicsTickHelper::Instance() { return CachedInstance(instance_); }

void PhysicsTickHelper::Awake() {
  if (!CachedOnly(instance_)) instance_ = this;
}

}  // namespace game
