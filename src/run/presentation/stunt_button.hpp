#pragma once

#include "engine/engine.hpp"

namespace game {

class BikeAnimations;

// The on-screen stunt button: the allowed and not-allowed looks, and its collider enabled only
// while stunts are allowed. Its touch button's presses reach the rider animation.
class StuntButton : public engine::Component {
 public:
  static StuntButton* Instance();

  // Shows `activeTexture` and enables the collider when allowed, the reverse otherwise.
  void SetState(bool stuntsAllowed);
  // Routes the touch button's down and up notifications to the rider animation.
  void Subscribe(BikeAnimations& rider);
  // Plays the release of the button's press effect.
  void ReleaseEffect();

  engine::Ref<engine::GameObject> activeTexture;
  engine::Ref<engine::GameObject> inactiveTexture;

 private:
  static engine::Ref<StuntButton> instance_;
};

}  // namespace game
