#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class RectTransform;

// The tweening library's shake of a UI element's anchored position, on game time. The request
// is recorded; the element is moved through `vibrato` × `duration` random offsets of up to
// `strength` pixels (each turning away from the last by up to `randomness` degrees, shrinking
// towards the end when `fadeOut`), and it ends exactly where it started. A shake asked for while
// one runs starts again from the first one's start.
class AnchoredPositionShake final : public Component {
 public:
  struct Request {
    float duration = 1.0f;   // seconds of game time
    float strength = 50.0f;  // pixels
    int vibrato = 10;        // offsets per second
    float randomness = 90.0f;  // degrees, 0..180
    bool snapping = false;   // offsets rounded to whole pixels
    bool fadeOut = true;
  };

  // Shakes the element of `rect` (the component is added to its object on first use).
  static AnchoredPositionShake& Shake(RectTransform& rect, const Request& request);

  void Update() override;

  [[nodiscard]] bool Running() const { return running_; }
  [[nodiscard]] int Requests() const { return requests_; }
  [[nodiscard]] const Request& LastRequest() const { return last_; }

 private:
  static constexpr int kMaxPoints = 64;

  void Begin(RectTransform& rect, const Request& request);
  void Finish();

  Ref<RectTransform> rect_;
  Request last_;
  std::array<Vector2, kMaxPoints> points_{};
  int pointCount_ = 0;
  Vector2 start_;
  float elapsed_ = 0.0f;
  int requests_ = 0;
  bool running_ = false;
};

}  // namespace engine
