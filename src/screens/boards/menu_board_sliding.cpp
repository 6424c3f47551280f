/*
 * Moves a board between its parking and visible positions, one step per Update, with slideIn and
 * slideOut choosing the direction. The show and hide methods set those flags and also place the
 * dimming overlay, the lock collider and the moveImmediately object. Awake has to run first: it
 * works out the targets and stores the transform that Update uses without a check.
 */
#include "src/screens/boards/menu_board_sliding.hpp"

#include "src/screens/scrollers/slide_step.hpp"
#include "src/screens/widgets/black_tex_controller.hpp"

namespace game {

namespace {
constexpr engine::Vector3 kFarAway{100.0f, 100.0f, 0.0f};
}

void MenuBoardSliding::Awake() {
  trans_ = &GetTransform();
  // The board's own depth is copied into all three targets, so a slide changes only x and y.
  const float z = trans_->LocalPosition().z;
  inPos = {posIn.x, posIn.y, z};
  outPos = {posOut.x, posOut.y, z};
  outPosStartAnim = {posOutStartAnim.x, posOutStartAnim.y, z};
  trans_->SetLocalPosition(onVisiblePosition ? inPos : Parking());
  // These starting positions are what later shows and hides return to, because Update moves the
  // objects themselves.
  if (engine::Transform* lock = lockCollider.Get()) lockColliderPos = lockColliderHelpPos = lock->LocalPosition();
  if (engine::Transform* far = moveImmediately.Get()) moveImmediatelyPos = moveImmediatelyHelpPos = far->LocalPosition();
}

void MenuBoardSliding::ShowBoard() {
  if (engine::Transform* lock = lockCollider.Get()) lock->SetLocalPosition(lockColliderPos);
  if (BlackTexController* background = backgroundToShow.Get()) background->ShowBlack(backgroundAlpha);
  if (engine::Transform* far = moveImmediately.Get()) far->SetLocalPosition(moveImmediatelyPos);
  // Each show starts from the parking position, so showing a board in the middle of a slide jumps
  // it back before it slides in.
  if (trans_) trans_->SetLocalPosition(Parking());
  positionReached = false;
  boardActive = true;
  slideIn = true;
  slideOut = false;
  GetGameObject().BroadcastMessage("ShowPanel");
}

void MenuBoardSliding::BeginHide() {
  if (engine::Transform* lock = lockCollider.Get()) lock->SetLocalPosition(lockColliderPos);
  if (BlackTexController* background = backgroundToShow.Get()) background->HideBlack();
  if (engine::Transform* far = moveImmediately.Get()) far->SetLocalPosition(kFarAway);
}

void MenuBoardSliding::HideBoard() {
  BeginHide();
  positionReached = false;
  boardActive = false;
  slideIn = false;
  slideOut = true;
  GetGameObject().BroadcastMessage("HidePanel");
}

void MenuBoardSliding::HideDiscrete() {
  BeginHide();
  // There is no slide to wait for, so the position counts as reached at once. Clearing both flags
  // also stops a slide in progress, which would otherwise move the board away from parking again.
  positionReached = true;
  slideIn = false;
  slideOut = false;
  if (trans_) trans_->SetLocalPosition(Parking());
  boardActive = false;
  GetGameObject().BroadcastMessage("HidePanel");
}

void MenuBoardSliding::Update() {
  if (slideIn) {
    engine::Vector3 position = trans_->LocalPosition();
    if (SlideStep(position, inPos, kSlideInFactor)) {
      slideIn = false;
      positionReached = true;
    }
    trans_->SetLocalPosition(position);
    // The opposite offset cancels the board's motion for an unscaled, unrotated child: with the
    // board at (6, 0), a child at (-6, 0) stays on the origin of the board's parent.
    lockColliderHelpPos = {-position.x, -position.y, lockColliderHelpPos.z};
    moveImmediatelyHelpPos = {-position.x, -position.y, moveImmediatelyHelpPos.z};
    if (engine::Transform* lock = lockCollider.Get()) lock->SetLocalPosition(lockColliderHelpPos);
    if (engine::Transform* far = moveImmediately.Get()) far->SetLocalPosition(moveImmediatelyHelpPos);
  } else if (slideOut) {
    engine::Vector3 position = trans_->LocalPosition();
    if (SlideStep(position, outPos, kSlideOutFactor)) {
      slideOut = false;
      positionReached = true;
      position = Parking();
    }
    trans_->SetLocalPosition(position);
  }
}

}  // namespace game
