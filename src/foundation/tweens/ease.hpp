#pragma once

#include <cstdint>

namespace game {

// The easing kinds: Linear, then ten families (Quad, Cubic, Quart, Quint, Sine, Expo, Circ,
// Elastic, Back, Bounce) of four kinds each in the order In, Out, InOut, OutIn; family k owns
// the values 4k + 1 to 4k + 4. Stored as a 32-bit integer.
enum class Ease : std::int32_t {
  Linear = 0,
  EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseOutInQuad,
  EaseInCubic, EaseOutCubic, EaseInOutCubic, EaseOutInCubic,
  EaseInQuart, EaseOutQuart, EaseInOutQuart, EaseOutInQuart,
  EaseInQuint, EaseOutQuint, EaseInOutQuint, EaseOutInQuint,
  EaseInSine, EaseOutSine, EaseInOutSine, EaseOutInSine,
  EaseInExpo, EaseOutExpo, EaseInOutExpo, EaseOutInExpo,
  EaseInCirc, EaseOutCirc, EaseInOutCirc, EaseOutInCirc,
  EaseInElastic, EaseOutElastic, EaseInOutElastic, EaseOutInElastic,
  EaseInBack, EaseOutBack, EaseInOutBack, EaseOutInBack,
  EaseInBounce, EaseOutBounce, EaseInOutBounce, EaseOutInBounce,
};

inline constexpr int kEaseCount = 41;

[[nodiscard]] constexpr bool IsValidEase(Ease ease) {
  return static_cast<int>(ease) >= 0 && static_cast<int>(ease) < kEaseCount;
}

}  // namespace game
