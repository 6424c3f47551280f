#pragma once

#include "engine/engine.hpp"
#include "src/foundation/tweens/ease.hpp"

namespace game {

// The common play interface of the animation parts.
class IAnimation {
 public:
  virtual ~IAnimation() = default;
  virtual void Play() = 0;
};

// An eased move of its object's local position. The tween runs as a routine of this component:
// on unscaled time while the game is paused and `ignoreTimeScale` is set, else on game time.
// A world finish is converted into the parent's space first.
class SceneObjectMovementAnimation : public engine::Component, public IAnimation {
 public:
  struct AnimationParamters {
    Ease ease = Ease::Linear;
    float time = 1.0f;  // seconds
    engine::Vector3 movementVector;
  };

  void Awake() override { startPosition = GetTransform().LocalPosition(); }

  // From the current local position by `movementVector`, a local target.
  void Play() override;
  void Play(engine::Vector3 start, engine::Vector3 finish);
  void Play(engine::Vector3 start, engine::Vector3 finish, float time);
  void Play(engine::Vector3 start, engine::Vector3 finish, float time, Ease ease);
  void Play(engine::Vector3 start, engine::Vector3 finish, float time, Ease ease, bool localTarget);
  virtual void Stop();
  virtual void Reset();

  AnimationParamters animationParameters;
  bool ignoreTimeScale = true;
  engine::Vector3 startPosition;
};

}  // namespace game
