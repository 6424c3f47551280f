#pragma once

#include "engine/math/vector3.hpp"
#include "src/foundation/tweens/ease.hpp"

namespace game {

// The easing equations in (t, b, c, d) form: t the time since the start, b the start value, c
// the change (target minus start), d the duration; all in single precision. Elastic and Back
// use the usual fixed amplitude, period and overshoot; the Expo kinds carry small correction
// terms (In ends at b + 0.999 c). Out-in kinds ease out to the midpoint, then in from it.
// Nothing is clamped: t outside [0, d] extrapolates, and d = 0 divides by zero.
class Equations {
 public:
  Equations() = default;

  // The equation of `ease` applied to x, y and z with the same t and d; (0, 0, 0) for a value
  // outside the kinds.
  [[nodiscard]] static engine::Vector3 ChangeVector(float t, engine::Vector3 b, engine::Vector3 c, float d, Ease ease);
  // The equation of `ease` for one float; 0 for a value outside the kinds.
  [[nodiscard]] static float ChangeFloat(float t, float b, float c, float d, Ease ease);

  static float EaseNone(float t, float b, float c, float d);
  static float EaseInQuad(float t, float b, float c, float d);
  static float EaseOutQuad(float t, float b, float c, float d);
  static float EaseInOutQuad(float t, float b, float c, float d);
  static float EaseOutInQuad(float t, float b, float c, float d);
  static float EaseInCubic(float t, float b, float c, float d);
  static float EaseOutCubic(float t, float b, float c, float d);
  static float EaseInOutCubic(float t, float b, float c, float d);
  static float EaseOutInCubic(float t, float b, float c, float d);
  static float EaseInQuart(float t, float b, float c, float d);
  static float EaseOutQuart(float t, float b, float c, float d);
  static float EaseInOutQuart(float t, float b, float c, float d);
  static float EaseOutInQuart(float t, float b, float c, float d);
  static float EaseInQuint(float t, float b, float c, float d);
  static float EaseOutQuint(float t, float b, float c, float d);
  static float EaseInOutQuint(float t, float b, float c, float d);
  static float EaseOutInQuint(float t, float b, float c, float d);
  static float EaseInSine(float t, float b, float c, float d);
  static float EaseOutSine(float t, float b, float c, float d);
  static float EaseInOutSine(float t, float b, float c, float d);
  static float EaseOutInSine(float t, float b, float c, float d);
  static float EaseInExpo(float t, float b, float c, float d);
  static float EaseOutExpo(float t, float b, float c, float d);
  static float EaseInOutExpo(float t, float b, float c, float d);
  static float EaseOutInExpo(float t, float b, float c, float d);
  static float EaseInCirc(float t, float b, float c, float d);
  static float EaseOutCirc(float t, float b, float c, float d);
  static float EaseInOutCirc(float t, float b, float c, float d);
  static float EaseOutInCirc(float t, float b, float c, float d);
  static float EaseInElastic(float t, float b, float c, float d);
  static float EaseOutElastic(float t, float b, float c, float d);
  static float EaseInOutElastic(float t, float b, float c, float d);
  static float EaseOutInElastic(float t, float b, float c, float d);
  static float EaseInBack(float t, float b, float c, float d);
  static float EaseOutBack(float t, float b, float c, float d);
  static float EaseInOutBack(float t, float b, float c, float d);
  static float EaseOutInBack(float t, float b, float c, float d);
  static float EaseInBounce(float t, float b, float c, float d);
  static float EaseOutBounce(float t, float b, float c, float d);
  static float EaseInOutBounce(float t, float b, float c, float d);
  static float EaseOutInBounce(float t, float b, float c, float d);
};

}  // namespace game
