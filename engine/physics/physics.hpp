/*
 * Forwards calls from game code to the PhysicsWorld module of the current engine and keeps no
 * state of its own. The setters change gravity, the layer matrix and the ignored pairs, which the
 * world's fixed step reads as it moves bodies, finds contacts and probes the ground under wheels.
 * The queries pass every argument on explicitly, so the defaults written here are the ones that
 * callers get.
 */
#pragma once

// The physics module's public surface: colliders, bodies, wheels, contacts, queries and the layer
// collision matrix. Game code includes this header only.
#include <optional>
#include <span>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/slider_joint.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/physics/wheel_collider.hpp"

// Static access to the live engine's physics world, in the shape game code calls it.
namespace engine::Physics {

inline constexpr int kAllLayers = PhysicsWorld::kAllLayers;

// Looked up again on each call rather than cached, so a call follows whichever engine is current;
// one must be current before anything here is used.
inline PhysicsWorld& World() { return Engine::Current().GetModule<PhysicsWorld>(); }

inline Vector3 Gravity() { return World().Gravity(); }
// The fixed step hands gravity to each body it integrates; a body held by a slider joint is
// skipped there and moved by its joint instead.
inline void SetGravity(Vector3 gravity) { World().SetGravity(gravity); }

// Sets both directions: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5. A layer outside
// 0..31 logs an error and changes nothing. The change has the next step work out every collider's
// filter again, and it applies to the wheels' ground probes too.
inline void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}
// Answers false for a layer outside 0..31.
inline bool GetIgnoreLayerCollision(int layer1, int layer2) { return World().GetIgnoreLayerCollision(layer1, layer2); }
// The pair is stored by object ids, lower first, so the order of a and b does not matter and
// repeating a call adds nothing. Contacts obey it, but the wheels' ground probes check only the
// layer matrix.
inline void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true) {
  World().IgnoreCollision(a, b, ignore);
}
inline bool GetIgnoreCollision(const Collider& a, const Collider& b) { return World().GetIgnoreCollision(a, b); }

// The distance comes before the mask: an int mask of 256 passed third converts silently to a
// maxDistance of 256 and leaves all layers in.
inline std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                         int layerMask = kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers);
}
inline std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                          int layerMask = kAllLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}
inline int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                           float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
  return World().RaycastNonAlloc(origin, direction, results, maxDistance, layerMask, triggers);
}

inline std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                         Quaternion orientation = Quaternion::Identity(), int layerMask = kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
  return World().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}
// The span has no default, so it must stand before orientation, which is third in OverlapBox but
// fourth here.
inline int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                              Quaternion orientation = Quaternion::Identity(), int layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
  return World().OverlapBoxNonAlloc(center, halfExtents, results, orientation, layerMask, triggers);
}
inline std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
  return World().OverlapSphere(center, radius, layerMask, triggers);
}
inline int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                 int layerMask = kAllLayers,
                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
  return World().OverlapSphereNonAlloc(center, radius, results, layerMask, triggers);
}
inline bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
                     int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
  return World().CheckBox(center, halfExtents, orientation, layerMask, triggers);
}
inline bool CheckSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
  return World().CheckSphere(center, radius, layerMask, triggers);
}

}  // namespace engine::Physics
