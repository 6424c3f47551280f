#pragma once

#include "src/run/animation/scene_object_movement_animation.hpp"

namespace game {

// Which aspects a looping animation runs.
struct AnimationAspects {
  bool animateScale = false;
  bool animateRotation = false;
};

// An endless wobble of rotation about the local z axis and pulse of scale, on game time. `Stop`
// returns smoothly to the values captured at the start over 0.25 s; `Reset` returns at once.
class LoopingAnimation : public engine::Component, public IAnimation {
 public:
  static constexpr float kStopSeconds = 0.25f;

  void Start() override;

  void Play() override { Animate(); }
  void Animate();
  void Stop();
  void Reset();
  [[nodiscard]] bool IsAnimating() const { return isAnimating_; }

  AnimationAspects animationAspects;
  float rotation = 10.0f;     // degrees
  float rotationTime = 0.8f;  // seconds per leg
  float scaleVariation = 0.1f;
  float scaleTime = 0.5f;  // seconds per leg
  bool playOnStart = false;
  engine::Vector3 startScale = engine::Vector3::One();
  engine::Vector3 startRotation;

 private:
  engine::Routine SmoothStop();

  bool isAnimating_ = false;
};

}  // namespace game
