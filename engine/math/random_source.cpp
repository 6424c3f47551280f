/*
 * Fills four 32-bit words from a seed and steps them to produce whole numbers, floats and points.
 * The integer Range reads NextUInt directly, while the float Range and the sphere and circle
 * points draw through Value, which hands out scripted values before it touches the generator.
 * Rejection loops take a varying number of draws, so the order of calls decides what each later
 * call returns.
 */
#include "engine/math/random_source.hpp"

namespace engine {

namespace {

// Advances state in place, so calling it twice on the same variable gives two different outputs.
std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// bits must lie in 1 to 31, since shifting a 32-bit value by 32 is undefined.
constexpr std::uint32_t RotateLeft(std::uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

}  // namespace

RandomSource::RandomSource(std::uint64_t seedValue) { Reset(seedValue); }

void RandomSource::Reset(std::uint64_t seedValue) {
  std::uint64_t mix = seedValue;
  const std::uint64_t first = SplitMix64(mix);
  const std::uint64_t second = SplitMix64(mix);
  state_[0] = static_cast<std::uint32_t>(first);
  state_[1] = static_cast<std::uint32_t>(first >> 32);
  state_[2] = static_cast<std::uint32_t>(second);
  state_[3] = static_cast<std::uint32_t>(second >> 32);
  // The all-zero state would repeat zero for ever.
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0u) state_[0] = 1u;
}

std::uint32_t RandomSource::NextUInt() {
  // xoshiro128**
  const std::uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
  // Taken before state_[1] is overwritten below; the order of these updates defines the sequence.
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracting in 64 bits keeps a range wider than INT_MAX from overflowing; the span still fits
  // in 32 bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  // Reject the low values that would make some results more likely than others.
  const std::uint32_t threshold = (0u - span) % span;
  // For a span of 10 the threshold is 2^32 mod 10 = 6, so 0 to 5 are redrawn and the 4294967290
  // values left divide evenly by 10.
  std::uint32_t r = NextUInt();
  while (r < threshold) r = NextUInt();
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(r % span));
}

void RandomSource::ScriptValues(std::initializer_list<float> values) {
  scriptedCount_ = 0;
  scriptedNext_ = 0;
  for (float value : values)
    if (scriptedCount_ < kMaxScripted) scripted_[scriptedCount_++] = value;
}

float RandomSource::Value() {
  if (scriptedNext_ < scriptedCount_) return scripted_[scriptedNext_++];
  // 24 bits divided by 2^24 - 1: both 0 and 1 come out exactly.
  const std::uint32_t bits = NextUInt() >> 8;
  return static_cast<float>(bits) / 16777215.0f;
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  const float t = Value();
  const float value = minInclusive * (1.0f - t) + maxInclusive * t;
  // The blend can round just past an end.
  const float low = Mathf::Min(minInclusive, maxInclusive);
  const float high = Mathf::Max(minInclusive, maxInclusive);
  return Mathf::Clamp(value, low, high);
}

Vector3 RandomSource::InsideUnitSphere() {
  for (;;) {
    // Braced initialisation evaluates left to right, which fixes the draws to x, y, z order.
    const Vector3 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 RandomSource::InsideUnitCircle() {
  for (;;) {
    const Vector2 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomSource::OnUnitSphere() {
  for (;;) {
    const Vector3 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
    const float sqrMagnitude = p.SqrMagnitude();
    // Points too near the centre have no reliable direction.
    if (sqrMagnitude <= 1.0f && sqrMagnitude > 1e-6f) return p / Mathf::Sqrt(sqrMagnitude);
  }
}

}  // namespace engine
