#pragma once

#include "engine/math/vector3.hpp"

namespace game {

// One frame of a board or panel slide: the position moves the fixed share `factor` of the way
// to `target` (per frame, not per second); once closer than 0.05 it arrives. Returns true on
// arrival, with `position` then equal to `target`.
inline bool SlideStep(engine::Vector3& position, engine::Vector3 target, float factor) {
  constexpr float kArrival = 0.05f;
  position = engine::Vector3::Lerp(position, target, factor);
  if (engine::Vector3::Distance(position, target) >= kArrival) return false;
  position = target;
  return true;
}

inline constexpr float kSlideInFactor = 0.25f;
inline constexpr float kSlideOutFactor = 0.15f;

}  // namespace game
