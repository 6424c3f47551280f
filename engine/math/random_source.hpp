#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// The engine's pseudo-random generator: the same seed value gives the same sequence on every
// platform and compiler.
//
// - Generator: xoshiro128** (32-bit output), its state filled from the seed value by splitmix64.
// - Integers use rejection sampling, so every value of a range is equally likely.
// - Floats come from 24 random bits, so Value() reaches 0 and 1 exactly.
// - Points in or on the unit sphere and circle use rejection sampling with plain arithmetic and
//   sqrt only, so they do not depend on the platform's trigonometry.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seedValue = 0);

  // Starts the sequence again from seedValue.
  void Reset(std::uint64_t seedValue);

  // A whole number in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // A number in [minInclusive, maxInclusive], both ends reachable; the ends may come in either
  // order.
  float Range(float minInclusive, float maxInclusive);
  // A number in [0, 1], both ends reachable.
  float Value();
  // A point in the ball of radius 1 (surface included).
  Vector3 InsideUnitSphere();
  // A point in the disc of radius 1 (edge included).
  Vector2 InsideUnitCircle();
  // A direction of length 1 (within rounding).
  Vector3 OnUnitSphere();

  // The next raw 32 bits.
  std::uint32_t NextUInt();

  // Tests: the next calls of Value() (and of the float Range, which maps it) return these, in
  // order, before the generator resumes. Up to `kMaxScripted` values.
  static constexpr int kMaxScripted = 16;
  void ScriptValues(std::initializer_list<float> values);

 private:
  std::uint32_t state_[4] = {};
  float scripted_[kMaxScripted] = {};
  int scriptedCount_ = 0;
  int scriptedNext_ = 0;
};

}  // namespace engine
