/*
 * Turns a collision's contact points into left and right effects. The enter handler checks which
 * own collider met a traffic car, and the exit handler clears both sides without reading its
 * contacts.
 */
#include "src/run/presentation/side_collision.hpp"

#include "src/foundation/util/layers.hpp"
#include "src/run/track/object_tree.hpp"

namespace game {

void SideCollision::OnCollisionEnter(const engine::Collision& collision) {
  // The loop doesn't stop at a match, so one collision can switch on both sides.
  for (i = 0; i < collision.contactCount; ++i) {
    const engine::ContactPoint& contact = collision.GetContact(i);
    if (!contact.otherCollider || contact.otherCollider->GetGameObject().Layer() != Layers::EnemyCarLayer()) continue;
    if (contact.thisCollider == leftCollider.Get()) {
      if (engine::GameObject* left = leftEffect.Get()) SetActiveWithChildren(*left, true);
    } else if (contact.thisCollider == rightCollider.Get()) {
      if (engine::GameObject* right = rightEffect.Get()) SetActiveWithChildren(*right, true);
    }
  }
}

void SideCollision::OnCollisionExit(const engine::Collision&) {
  if (engine::GameObject* left = leftEffect.Get()) SetActiveWithChildren(*left, false);
  if (engine::GameObject* right = rightEffect.Get()) SetActiveWithChildren(*right, false);
}

}  // namespace game
