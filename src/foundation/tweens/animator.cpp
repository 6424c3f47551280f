/*
 * Turns requests to move, scale, rotate or recolour something into coroutines that write one value
 * per frame. The public tween functions only choose arguments: position and scale share one
 * routine, while rotation, sprite colour and mesh colour have one each. These routines follow one
 * order, which is to write, measure the elapsed time and wait a frame, so a later step shows the
 * time measured in the step before it. Their state lives in the coroutine frame and nothing is
 * shared between tweens. PingPongAnimation works differently: it starts other routines on a
 * component and waits for each in turn.
 */
#include "src/foundation/tweens/animator.hpp"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "engine/math/quaternion.hpp"
#include "src/foundation/tweens/equations.hpp"
#include "src/foundation/util/util.hpp"

namespace game {

namespace {
using engine::Color;
using engine::Quaternion;
using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vector3;

enum class Clock { Game, Real };

// How a tween reads its clock: which clock, and whether the first step measures the elapsed time
// with a second reading or takes it as exactly 0.
struct Timing {
  Clock clock;
  bool zeroFirstElapsed;
};
// With a second reading, the first value written equals the start value only if both readings
// agree; taking the elapsed time as 0 makes it so regardless.
constexpr Timing kGameClock{Clock::Game, false};
constexpr Timing kRealClock{Clock::Real, true};
constexpr Timing kRealClockSecondReading{Clock::Real, false};

// Tweens use only differences of two readings, so one tween must stay on one clock from start to
// end.
float Now(Clock clock) {
  return clock == Clock::Game ? engine::Time::GameTime() : engine::Time::RealtimeSinceStartup();
}

// elapsed / duration; 0 for a duration of 0 or less, whose first step would otherwise divide 0
// by 0.
float Fraction(float elapsed, float duration) { return duration > 0.0f ? elapsed / duration : 0.0f; }

// No ease means plain interpolation and passes through unchanged. An unknown kind becomes Linear
// because Equations::ChangeVector answers it with the zero vector, which would put the object at
// its parent's origin or scale it to nothing. Each tween calls this once, so a bad ease is logged
// once per tween and not every frame.
std::optional<Ease> Checked(std::optional<Ease> ease) {
  if (!ease || IsValidEase(*ease)) return ease;
  engine::Debug::LogError("Animator: " + std::to_string(static_cast<int>(*ease)) +
                          " is not an easing kind; the tween runs linear");
  return Ease::Linear;
}

// Position and scale are both local vectors, so one routine serves both and only the read and the
// write differ.
enum class Channel { Position, Scale };

Vector3 Read(const Transform& transform, Channel channel) {
  return channel == Channel::Position ? transform.LocalPosition() : transform.LocalScale();
}

void Write(Transform& transform, Channel channel, Vector3 value) {
  if (channel == Channel::Position) {
    transform.SetLocalPosition(value);
  } else {
    transform.SetLocalScale(value);
  }
}

Routine VectorTween(Ref<Transform> transform, Channel channel, std::optional<Vector3> start, Vector3 target,
                    float duration, std::optional<Ease> ease, Timing timing) {
  Transform* placement = transform.Get();
  if (!placement) co_return;
  const float startTime = Now(timing.clock);
  float elapsed = timing.zeroFirstElapsed ? 0.0f : Now(timing.clock) - startTime;
  const Vector3 from = start ? *start : Read(*placement, channel);
  // Start and change are fixed here, so whatever else moves or scales the object during the tween
  // is overwritten at the next step.
  const Vector3 change = target - from;
  const std::optional<Ease> kind = Checked(ease);
  // The captured references point to locals in the coroutine frame, which survive the waits. The
  // equations divide by the duration, so 0 or less takes the Lerp branch, where Fraction gives 0
  // and thus the start value.
  auto valueAt = [&](float time) {
    if (kind && duration > 0.0f) return Equations::ChangeVector(time, from, change, duration, *kind);
    return Vector3::Lerp(from, target, Fraction(time, duration));
  };
  Write(*placement, channel, valueAt(elapsed));
  elapsed = Now(timing.clock) - startTime;
  co_await engine::NextFrame{};
  for (;;) {
    // The transform can be destroyed during a wait, so the pointer is fetched again after each one
    // and never carried over.
    placement = transform.Get();
    if (!placement) co_return;
    // Tested before the value is computed, so no time past the duration reaches an equation from
    // this loop. Writing the target itself also removes rounding and the small end offset that a
    // curve such as EaseInExpo leaves.
    if (elapsed >= duration) {
      Write(*placement, channel, target);
      co_return;
    }
    Write(*placement, channel, valueAt(elapsed));
    elapsed = Now(timing.clock) - startTime;
    co_await engine::NextFrame{};
  }
}

// Keeps the start in two forms: a quaternion for the linear blend and Euler angles for the eased
// one. Eased from 350 to 10 degrees, the change is −340, so with Ease::Linear the angle is 180
// halfway.
Routine RotationTween(Ref<Transform> transform, std::optional<Vector3> startEuler, Vector3 targetEuler,
                      float duration, std::optional<Ease> ease, Timing timing) {
  Transform* placement = transform.Get();
  if (!placement) co_return;
  const float startTime = Now(timing.clock);
  float elapsed = timing.zeroFirstElapsed ? 0.0f : Now(timing.clock) - startTime;
  // Has to precede the reading of `from` below, because the linear blend takes its start from the
  // transform's rotation.
  if (startEuler) placement->SetLocalRotation(Quaternion::Euler(*startEuler));
  const Quaternion target = Quaternion::Euler(targetEuler);
  const std::optional<Ease> kind = Checked(ease);
  // Eased: the Euler angles themselves, as the transform reports them, each in [0, 360).
  const Vector3 fromEuler = startEuler ? *startEuler : placement->LocalEulerAngles();
  // Start angles given by the caller are used as passed, not read back. Eased from 0 to 720
  // therefore makes two full turns, while the linear blend sees only two equal end rotations.
  const Vector3 change = targetEuler - fromEuler;
  const Quaternion from = placement->LocalRotation();
  auto valueAt = [&](float time) {
    if (!kind) return Quaternion::Lerp(from, target, Fraction(time, duration));
    // Guards the equations against dividing by a duration of 0; the target follows in the next
    // step.
    if (duration <= 0.0f) return Quaternion::Euler(fromEuler);
    return Quaternion::Euler(Equations::ChangeVector(time, fromEuler, change, duration, *kind));
  };
  placement->SetLocalRotation(valueAt(elapsed));
  elapsed = Now(timing.clock) - startTime;
  co_await engine::NextFrame{};
  for (;;) {
    placement = transform.Get();
    if (!placement) co_return;
    if (elapsed >= duration) {
      placement->SetLocalRotation(target);
      co_return;
    }
    placement->SetLocalRotation(valueAt(elapsed));
    elapsed = Now(timing.clock) - startTime;
    co_await engine::NextFrame{};
  }
}

// The colour moves from the sprite's current colour each frame, so it closes in faster than
// linearly; only the last step makes it exact.
Routine SpriteColorTween(Ref<engine::Sprite> sprite, Color target, float duration) {
  engine::Sprite* shown = sprite.Get();
  if (!shown) co_return;
  const float startTime = Now(Clock::Real);
  float elapsed = 0.0f;
  shown->color = Color::Lerp(shown->color, target, Fraction(elapsed, duration));
  elapsed = Now(Clock::Real) - startTime;
  co_await engine::NextFrame{};
  for (;;) {
    shown = sprite.Get();
    if (!shown) co_return;
    if (elapsed >= duration) {
      shown->color = target;
      co_return;
    }
    // Example for a channel going from 0 to 1 in 1 second, with 0.25, 0.5 and 0.75 measured: it
    // becomes 0.25, then 0.25 + 0.75 × 0.5 = 0.625, then 0.625 + 0.375 × 0.75 ≈ 0.906. The course
    // therefore depends on the frame rate.
    shown->color = Color::Lerp(shown->color, target, Fraction(elapsed, duration));
    elapsed = Now(Clock::Real) - startTime;
    co_await engine::NextFrame{};
  }
}

// The routine holds a share in the mesh, so the mesh outlives the tween and needs no check after a
// wait. Both ends of the blend are fixed, so the colour changes linearly, unlike the sprite's.
Routine MeshColorTween(std::shared_ptr<engine::Mesh> mesh, Color from, Color to, float duration) {
  if (!mesh) co_return;
  const float startTime = Now(Clock::Real);
  float elapsed = 0.0f;
  Util::SetMeshColors(*mesh, Color::Lerp(from, to, Fraction(elapsed, duration)));
  elapsed = Now(Clock::Real) - startTime;
  co_await engine::NextFrame{};
  // A duration of 0 or less skips the loop, and the second step writes the end colour.
  while (elapsed < duration) {
    Util::SetMeshColors(*mesh, Color::Lerp(from, to, Fraction(elapsed, duration)));
    elapsed = Now(Clock::Real) - startTime;
    co_await engine::NextFrame{};
  }
  Util::SetMeshColors(*mesh, to);
}
}  // namespace

// Without a start value, the routine takes the position it finds in its first step, not the one at
// the time of this call.
Routine Animator::MoveTo(Ref<Transform> transform, Vector3 position, float waitTime) {
  return VectorTween(transform, Channel::Position, std::nullopt, position, waitTime, std::nullopt, kGameClock);
}
// The first step writes the start position, so the object jumps there from wherever it was.
Routine Animator::MoveTo(Ref<Transform> transform, Vector3 startPosition, Vector3 position, float waitTime) {
  return VectorTween(transform, Channel::Position, startPosition, position, waitTime, std::nullopt, kGameClock);
}
Routine Animator::MoveTo(Ref<Transform> transform, Vector3 position, float waitTime, Ease ease) {
  return VectorTween(transform, Channel::Position, std::nullopt, position, waitTime, ease, kGameClock);
}
Routine Animator::MoveTo(Ref<Transform> transform, Vector3 startPosition, Vector3 position, float waitTime, Ease ease) {
  return VectorTween(transform, Channel::Position, startPosition, position, waitTime, ease, kGameClock);
}
Routine Animator::MoveToRealTime(Ref<Transform> transform, Vector3 destinationPosition, float animationTime) {
  return VectorTween(transform, Channel::Position, std::nullopt, destinationPosition, animationTime, std::nullopt,
                     kRealClock);
}
Routine Animator::MoveToRealTime(Ref<Transform> transform, Vector3 destinationPosition, float animationTime,
                                 Ease ease) {
  return VectorTween(transform, Channel::Position, std::nullopt, destinationPosition, animationTime, ease, kRealClock);
}

Routine Animator::ScaleTo(Ref<Transform> transform, Vector3 scale, float animationTime) {
  return VectorTween(transform, Channel::Scale, std::nullopt, scale, animationTime, std::nullopt, kGameClock);
}
Routine Animator::ScaleTo(Ref<Transform> transform, Vector3 startScale, Vector3 scale, float animationTime) {
  return VectorTween(transform, Channel::Scale, startScale, scale, animationTime, std::nullopt, kGameClock);
}
Routine Animator::ScaleTo(Ref<Transform> transform, Vector3 scale, float animationTime, Ease ease) {
  return VectorTween(transform, Channel::Scale, std::nullopt, scale, animationTime, ease, kGameClock);
}
Routine Animator::ScaleToRealTime(Ref<Transform> transform, Vector3 scale, float animationTime) {
  return VectorTween(transform, Channel::Scale, std::nullopt, scale, animationTime, std::nullopt, kRealClock);
}
Routine Animator::ScaleToRealTime(Ref<Transform> transform, Vector3 scale, float animationTime, Ease ease) {
  return VectorTween(transform, Channel::Scale, std::nullopt, scale, animationTime, ease, kRealClock);
}

Routine Animator::RotateTo(Ref<Transform> transform, Vector3 rotation, float animationTime) {
  return RotationTween(transform, std::nullopt, rotation, animationTime, std::nullopt, kGameClock);
}
Routine Animator::RotateTo(Ref<Transform> transform, Vector3 startRotation, Vector3 rotation, float animationTime) {
  return RotationTween(transform, startRotation, rotation, animationTime, std::nullopt, kGameClock);
}
// The start angles are those the transform reports. An object turned to −90 about one axis reports
// 270, so easing it to −90 has a change of −360 and makes a full turn.
Routine Animator::RotateTo(Ref<Transform> transform, Vector3 rotation, float animationTime, Ease ease) {
  return RotationTween(transform, std::nullopt, rotation, animationTime, ease, kGameClock);
}
Routine Animator::RotateTo(Ref<Transform> transform, Vector3 startRotation, Vector3 rotation, float animationTime,
                           Ease ease) {
  return RotationTween(transform, startRotation, rotation, animationTime, ease, kGameClock);
}
// The clock is read twice in the first step, so the first angles written may already lie slightly
// past the start.
Routine Animator::RotateToRealTime(Ref<Transform> transform, Vector3 startRotation, Vector3 rotation,
                                   float animationTime, Ease ease) {
  return RotationTween(transform, startRotation, rotation, animationTime, ease, kRealClockSecondReading);
}

Routine Animator::LerpColor(Ref<engine::Sprite> sprite, Color color, float animationTime) {
  return SpriteColorTween(sprite, color, animationTime);
}
Routine Animator::LerpColorRealTime(Ref<engine::Sprite> sprite, Color color, float animationTime) {
  return SpriteColorTween(sprite, color, animationTime);
}
Routine Animator::LerpColorRealTime(std::shared_ptr<engine::Mesh> mesh, Color colorFrom, Color colorTo,
                                    float animationTime) {
  return MeshColorTween(std::move(mesh), colorFrom, colorTo, animationTime);
}

// Itself a coroutine, so the delegate and both values are kept in its frame for as long as it
// runs. Its loop ends by itself only when `caller` is gone; if the transform is destroyed, legs
// that end at once keep being started, one per frame.
Routine Animator::PingPongAnimation(AnimationDelegate animation, Ref<Transform> transform, Vector3 targetValue1,
                                    Vector3 targetValue2, float time, Ref<engine::Component> caller) {
  if (!animation) co_return;
  Vector3 from = targetValue2;
  Vector3 to = targetValue1;
  for (;;) {
    // Fetched anew on each lap, since the component may have been destroyed while the last leg
    // ran.
    engine::Component* host = caller.Get();
    if (!host) co_return;
    const engine::RoutineHandle leg = host->StartRoutine(animation(transform, from, to, time));
    // A leg that could not start or ended at once still costs a frame, so the loop never spins.
    if (engine::Engine::Current().GetScheduler().IsRunning(leg)) {
      co_await engine::WaitForRoutine{leg};
    } else {
      co_await engine::NextFrame{};
    }
    // The end of the finished leg decides the next one: within a distance of 0.00001 of
    // `targetValue1` it turns back towards `targetValue2`. If the two values are that close to
    // each other, every leg after the first runs from `targetValue1` to `targetValue2`.
    if ((to - targetValue1).SqrMagnitude() < 1e-10f) {
      from = targetValue1;
      to = targetValue2;
    } else {
      from = targetValue2;
      to = targetValue1;
    }
  }
}

}  // namespace game
