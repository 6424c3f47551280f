#pragma once

#include <optional>

#include "engine/engine.hpp"
#include "engine/math/animation_curve.hpp"
#include "src/foundation/bases/base_object.hpp"

namespace game {

// Wobbles a button to show it is affordable: for `duration` seconds every `interval` seconds the
// local z angle follows `shakeCurve` times `amplitude` (degrees), on unscaled time. Stopped, the
// rotation is reset every frame.
class Shake : public BaseObject {
 public:
  void Update() override;

  // Starts the wobble `delay` seconds from now; a running wobble keeps its timing.
  void PlayAnimation(float delay);
  void StopAnimation() { tick_.reset(); }
  void SetAnimationState(bool active, float delay);
  [[nodiscard]] bool IsPlaying() const { return tick_.has_value(); }
  // Unscaled time of the next wobble's start; none when stopped.
  [[nodiscard]] std::optional<float> Tick() const { return tick_; }

  engine::AnimationCurve shakeCurve;
  float amplitude = -2.5f;
  float duration = 1.0f;
  float interval = 2.0f;

 private:
  std::optional<float> tick_;
};

}  // namespace game
