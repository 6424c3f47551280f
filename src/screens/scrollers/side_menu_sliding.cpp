/*
 * Moves a panel between two local positions that `Awake` prepares, so `Awake` must come before the
 * other calls. `ShowBoard` and `HideBoard` only set flags, and each clears the other's; `Update`
 * then steps the panel until arrival ends the slide and sets `positionReached`.
 */
#include "src/screens/scrollers/side_menu_sliding.hpp"

#include "src/screens/scrollers/slide_step.hpp"

namespace game {

void SideMenuSliding::Awake() {
  trans_ = &GetTransform();
  // The settings have no depth, so both positions take the panel's own z.
  const float z = trans_->LocalPosition().z;
  inPos = {posIn.x, posIn.y, z};
  outPos = {posOut.x, posOut.y, z};
  trans_->SetLocalPosition(onVisiblePosition ? inPos : outPos);
  if (engine::Transform* lock = lockCollider.Get()) lockColliderPos = lockColliderHelpPos = lock->LocalPosition();
}

void SideMenuSliding::ShowBoard() {
  slideIn = true;
  slideOut = false;
  positionReached = false;
}

void SideMenuSliding::HideBoard() {
  slideOut = true;
  slideIn = false;
  positionReached = false;
}

void SideMenuSliding::ShowImmediate() {
  // `positionReached` reports finished slides, so an immediate placement leaves it false.
  slideIn = slideOut = positionReached = false;
  trans_->SetLocalPosition(inPos);
}

void SideMenuSliding::HideImmediate() {
  slideIn = slideOut = positionReached = false;
  trans_->SetLocalPosition(outPos);
}

void SideMenuSliding::Update() {
  if (slideIn) {
    engine::Vector3 position = trans_->LocalPosition();
    if (SlideStep(position, inPos, kSlideInFactor)) {
      slideIn = false;
      positionReached = true;
    }
    trans_->SetLocalPosition(position);
    if (engine::Transform* lock = lockCollider.Get()) {
      // The negated position cancels the panel's offset for a child collider: panel x = 3 gives
      // -3.
      lockColliderHelpPos = {-position.x, -position.y, lockColliderPos.z};
      lock->SetLocalPosition(lockColliderHelpPos);
    }
  } else if (slideOut) {
    engine::Vector3 position = trans_->LocalPosition();
    if (SlideStep(position, outPos, kSlideOutFactor)) {
      slideOut = false;
      positionReached = true;
    }
    trans_->SetLocalPosition(position);
  }
}

}  // namespace game
