#pragma once

#include <vector>

namespace engine {

// One key of an animation curve: the value at a time and the slopes on either side.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
};

// A curve through keys sorted by time, cubic Hermite between neighbours (the left key's out
// slope and the right key's in slope), held flat at the first and last values outside the keys.
// No keys evaluate to 0.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  [[nodiscard]] float Evaluate(float time) const;
  // Adds a key in time order (a key at an existing time replaces it).
  void AddKey(Keyframe key);
  [[nodiscard]] const std::vector<Keyframe>& Keys() const { return keys_; }
  // The time of the last key; 0 without keys.
  [[nodiscard]] float LastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
