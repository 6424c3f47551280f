/*
 * Moves an object's local position with a single tween. The shorter Play forms fill in what is
 * missing from animationParameters and end in the five-argument form, which settles the target
 * space, handles a zero time and picks the clock. Stop leaves the object where it is, while Reset
 * also puts back the position stored in Awake.
 */
#include "src/run/animation/scene_object_movement_animation.hpp"

#include "src/foundation/tweens/animator.hpp"

namespace game {

void SceneObjectMovementAnimation::Play() {
  const engine::Vector3 from = GetTransform().LocalPosition();
  Play(from, from + animationParameters.movementVector, animationParameters.time, animationParameters.ease, true);
}

void SceneObjectMovementAnimation::Play(engine::Vector3 start, engine::Vector3 finish) {
  Play(start, finish, animationParameters.time, animationParameters.ease, false);
}

void SceneObjectMovementAnimation::Play(engine::Vector3 start, engine::Vector3 finish, float time) {
  Play(start, finish, time, animationParameters.ease, false);
}

void SceneObjectMovementAnimation::Play(engine::Vector3 start, engine::Vector3 finish, float time, Ease ease) {
  Play(start, finish, time, ease, false);
}

void SceneObjectMovementAnimation::Play(engine::Vector3 start, engine::Vector3 finish, float time, Ease ease,
                                        bool localTarget) {
  engine::Transform& own = GetTransform();
  const engine::Transform* parent = own.Parent();
  // Only finish is converted; start is taken as a local position either way.
  if (parent && !localTarget) finish = parent->InverseTransformPoint(finish);
  // A zero time places the object at finish directly, without applying start or starting a
  // routine.
  if (time == 0.0f) {
    engine::Debug::Log("Animation time is set to 0");
    own.SetLocalPosition(finish);
    return;
  }
  own.SetLocalPosition(start);
  // The clock is chosen once, when the tween starts.
  if (engine::Time::TimeScale() == 0.0f && ignoreTimeScale) {
    StartRoutine(Animator::MoveToRealTime(&own, finish, time, ease));
  } else {
    StartRoutine(Animator::MoveTo(&own, finish, time, ease));
  }
}

void SceneObjectMovementAnimation::Stop() { StopAllRoutines(); }

void SceneObjectMovementAnimation::Reset() {
  Stop();
  GetTransform().SetLocalPosition(startPosition);
}

}  // namespace game
