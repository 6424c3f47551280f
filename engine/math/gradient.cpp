/*
 * Evaluates a gradient by sorting both key lists once at construction, then looking up colour and
 * alpha separately on each call. The lookup they share relies on that order.
 */
#include "engine/math/gradient.hpp"

#include <algorithm>

namespace engine {

namespace {

template <typename Key, typename Value, typename Lerp>
Value Blend(const std::vector<Key>& keys, float time, Value fallback, Value Key::*field, Lerp lerp) {
  if (keys.empty()) return fallback;
  // The negated test also sends a NaN time here, giving the first key.
  if (!(time > keys.front().time)) return keys.front().*field;
  if (time >= keys.back().time) return keys.back().*field;
  // Here time lies strictly between the first and last key, so the scan stops inside the list.
  // With keys at 0, 0.5, 0.5 and 1, time 0.5 ends at right = 3: the later 0.5 key is returned and
  // the divisor is 0.5, not 0.
  std::size_t right = 1;
  while (keys[right].time <= time) ++right;
  const Key& a = keys[right - 1];
  const Key& b = keys[right];
  return lerp(a.*field, b.*field, (time - a.time) / (b.time - a.time));
}

// Insertion sort: keys of equal time keep their order, and the lists are short.
template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  for (std::size_t i = 1; i < keys.size(); ++i)
    for (std::size_t j = i; j > 0 && keys[j].time < keys[j - 1].time; --j) std::swap(keys[j], keys[j - 1]);
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
  SortByTime(colors_);
  SortByTime(alphas_);
}

Color Gradient::Evaluate(float time) const {
  Color color = Blend(colors_, time, Color::White(), &ColorKey::color,
                      [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
  // Replaces the alpha that came with the colour keys.
  color.a = Blend(alphas_, time, 1.0f, &AlphaKey::alpha, [](float a, float b, float t) { return Mathf::Lerp(a, b, t); });
  return color;
}

}  // namespace engine
