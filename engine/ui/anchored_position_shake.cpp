/*
 * Shakes a UI rect around its anchored position, then puts it back. A request reuses the shake
 * component on the rect's object or adds one, and computes every offset up front; each update then
 * glides between neighbouring offsets by elapsed time. Positions are written as the saved start
 * plus an offset, so a restart must restore that start before saving it again, or the rect would
 * drift.
 */
#include "engine/ui/anchored_position_shake.hpp"

#include <algorithm>

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

AnchoredPositionShake& AnchoredPositionShake::Shake(RectTransform& rect, const Request& request) {
  GameObject& object = rect.GetGameObject();
  AnchoredPositionShake* shake = object.GetComponent<AnchoredPositionShake>();
  if (!shake) shake = object.AddComponent<AnchoredPositionShake>();
  shake->Begin(rect, request);
  return *shake;
}

void AnchoredPositionShake::Begin(RectTransform& rect, const Request& request) {
  if (running_) Finish();  // back at the first shake's start before the new one begins
  ++requests_;
  last_ = request;
  rect_ = &rect;
  start_ = rect.AnchoredPosition();
  elapsed_ = 0.0f;
  const float duration = std::max(request.duration, 0.0f);
  // A duration of 0.5 with vibrato 10 gives 5 points; the lower bound of 1 keeps the divisions and
  // the last-point index valid.
  pointCount_ = std::clamp(static_cast<int>(duration * static_cast<float>(request.vibrato)), 1, kMaxPoints - 1);
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < pointCount_; ++i) {
    // With 5 points the fade runs 1, 0.8, 0.6, 0.4; the fifth offset is overwritten with zero
    // below.
    const float fade = request.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(pointCount_) : 1.0f;
    // Each offset turns roughly opposite to the last, by up to `randomness` either way.
    angle += 180.0f + Random::Range(-request.randomness, request.randomness);
    const float radians = angle * Mathf::Deg2Rad;
    Vector2 offset{Mathf::Cos(radians) * request.strength * fade, Mathf::Sin(radians) * request.strength * fade};
    if (request.snapping) offset = {Mathf::Round(offset.x), Mathf::Round(offset.y)};
    points_[static_cast<std::size_t>(i)] = offset;
  }
  points_[static_cast<std::size_t>(pointCount_ - 1)] = Vector2::Zero();  // the last glide goes home
  running_ = duration > 0.0f;
  if (!running_) Finish();
}

void AnchoredPositionShake::Update() {
  if (!running_) return;
  RectTransform* rect = rect_.Get();
  if (!rect) {
    running_ = false;
    return;
  }
  elapsed_ += Time::DeltaTime();
  if (elapsed_ >= last_.duration) {
    Finish();
    return;
  }
  // Glide between the offsets: point i is reached at (i + 1) / count of the duration.
  const float at = elapsed_ / last_.duration * static_cast<float>(pointCount_);
  // With 5 points, halfway through gives at = 2.5: index 2, half of the way from point 1 to point
  // 2. The cap guards against rounding up to the count.
  const int index = std::min(static_cast<int>(at), pointCount_ - 1);
  const Vector2 from = index == 0 ? Vector2::Zero() : points_[static_cast<std::size_t>(index - 1)];
  const Vector2 to = points_[static_cast<std::size_t>(index)];
  rect->SetAnchoredPosition(start_ + Vector2::Lerp(from, to, at - static_cast<float>(index)));
}

// Overwrites whatever position the rect was given during the shake.
void AnchoredPositionShake::Finish() {
  running_ = false;
  if (RectTransform* rect = rect_.Get()) rect->SetAnchoredPosition(start_);
}

}  // namespace engine
