#pragma once

#include "engine/engine.hpp"

namespace game {

class ButtonEffect;
class ButtonObserver;

// The on-screen stunt button: the allowed and not-allowed looks, and its collider enabled only
// while stunts are allowed. The rider animation hears its touch button and releases its press
// effect.
class StuntButton : public engine::Component {
 public:
  static StuntButton* Instance();

  // The touch button and the press effect on the same object, looked up on first use and cached.
  ButtonObserver* Observer();
  ButtonEffect* Effect();

  // Shows `activeTexture` and enables the collider when allowed, the reverse otherwise.
  void SetState(bool stuntsAllowed);

  engine::Ref<engine::GameObject> activeTexture;
  engine::Ref<engine::GameObject> inactiveTexture;

 private:
  static engine::Ref<StuntButton> instance_;

  engine::Ref<ButtonObserver> observer_;
  engine::Ref<ButtonEffect> effect_;
  engine::Ref<engine::Collider> collider_;
};

}  // namespace game
