#pragma once

#include "engine/engine.hpp"

namespace game {

// A panel that slides between an authored out and in position (the level chooser's two panels,
// the time-offer and upgrade panels). Slides step a fixed share per frame, so they run while the
// game is paused.
class SideMenuSliding : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  // Start sliding in / out from where the panel is.
  void ShowBoard();
  void HideBoard();
  // Stop any slide and place the panel in / out at once.
  void ShowImmediate();
  void HideImmediate();

  // Settings.
  engine::Vector2 posOut;
  engine::Vector2 posIn;
  bool onVisiblePosition = false;
  engine::Ref<engine::Transform> lockCollider;  // optional; held at the parent's origin while sliding in

  // State.
  bool positionReached = false;
  bool slideIn = false;
  bool slideOut = false;
  engine::Vector3 inPos;
  engine::Vector3 outPos;
  engine::Vector3 lockColliderPos;
  engine::Vector3 lockColliderHelpPos;

 private:
  engine::Transform* trans_ = nullptr;
};

}  // namespace game
