#pragma once

#include <array>

#include "engine/engine.hpp"
#include "engine/render/sprite.hpp"
#include "src/foundation/tweens/ease.hpp"

namespace game {

// The pressed (or on) and released (or off) look of a button.
class IButtonAnimation {
 public:
  virtual ~IButtonAnimation() = default;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
};

// Base of the button animation kinds.
class ButtonAnimation : public engine::Component {};

// Tweens the local scale on real time: to the absolute (finalAnimationScale,
// finalAnimationScale, 1) when enabled, back to the resting scale in a quarter of the time when
// disabled. The resting scale is taken at the first update or at the first Enable/Disable,
// whichever comes first, so a switch that sets its look before this component's first update
// never shrinks the button to zero.
class ScalingButtonAnimation : public ButtonAnimation, public IButtonAnimation {
 public:
  float finalAnimationScale = 0.85f;
  float animationTime = 0.2f;  // seconds of real time
  Ease easeOn = Ease::EaseOutCubic;
  Ease easeOff = Ease::EaseInCubic;

  void Enable() override;
  void Disable() override;
  void Start() override { CaptureOriginalScale(); }

  [[nodiscard]] engine::Vector3 OriginalScale() const { return originalScale_; }

 private:
  void CaptureOriginalScale();

  engine::Vector3 originalScale_;
  bool originalScaleTaken_ = false;
};

// Shows frame 1 of the sprite animation's default clip when enabled, frame 0 when disabled.
class SpriteButtonAnimation : public ButtonAnimation, public IButtonAnimation {
 public:
  engine::Ref<engine::SpriteAnimation> spriteAnimation;  // else the one of the same object

  void Awake() override;
  void Enable() override { ShowFrame(1); }
  void Disable() override { ShowFrame(0); }

 private:
  void ShowFrame(int frame);
};

// Switches between two objects: states[0] the released look, states[1] the pressed look.
class EnablingButtonAnimation : public ButtonAnimation, public IButtonAnimation {
 public:
  std::array<engine::Ref<engine::GameObject>, 2> states;

  void Enable() override { Show(1, 0); }
  void Disable() override { Show(0, 1); }

 private:
  void Show(std::size_t on, std::size_t off);
};

}  // namespace game
