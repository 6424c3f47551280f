#pragma once

#include "engine/engine.hpp"

namespace game {

class BlackTexController;

// A board of the menu and game scenes: a panel that slides in from its parking position and out
// again by a fixed share per frame (so it moves while the game is paused), with an optional
// dimming overlay behind it. Showing sends "ShowPanel", hiding "HidePanel", by name to every
// component of the board and its descendants.
//
// The parking position is `posOutStartAnim` when `startWithOutPosStartAnim` is set, else `posOut`;
// a slide out aims at `posOut` and then jumps to the parking position.
class MenuBoardSliding : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  void ShowBoard();
  void HideBoard();
  void HideDiscrete();

  // Settings (local x, y; z is the board's own at creation).
  engine::Vector2 posOut;
  engine::Vector2 posIn;
  engine::Vector2 posOutStartAnim;
  bool startWithOutPosStartAnim = false;
  bool onVisiblePosition = false;
  engine::Ref<engine::Transform> lockCollider;
  float backgroundAlpha = 1.0f;
  engine::Ref<BlackTexController> backgroundToShow;
  engine::Ref<engine::Transform> moveImmediately;

  // State.
  bool positionReached = false;
  bool boardActive = false;
  bool slideIn = false;
  bool slideOut = false;
  engine::Vector3 inPos;
  engine::Vector3 outPos;
  engine::Vector3 outPosStartAnim;
  engine::Vector3 lockColliderPos;
  engine::Vector3 lockColliderHelpPos;
  engine::Vector3 moveImmediatelyPos;
  engine::Vector3 moveImmediatelyHelpPos;

 private:
  [[nodiscard]] engine::Vector3 Parking() const { return startWithOutPosStartAnim ? outPosStartAnim : outPos; }
  // The first steps of both hides: the lock collider back, the overlay out, the far object away.
  void BeginHide();

  engine::Transform* trans_ = nullptr;
};

}  // namespace game
