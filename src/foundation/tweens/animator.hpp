#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/sprite.hpp"
#include "src/foundation/tweens/ease.hpp"

namespace game {

// Factories of frame-stepped tweens. Each returns a routine, not yet started, that changes one
// value a little every rendered frame until its duration has passed and then writes the exact
// target: the local position, scale or rotation of a transform, a sprite's colour, or a mesh's
// vertex colours. Start it on one of your components and wait for it if you need to.
//
// Clocks: the game clock is scaled game time and stands still at time scale 0; the real clock is
// real time since start-up and runs on while the game is paused. Rotations are Euler angles in
// degrees; eased rotations interpolate the angles themselves (no wrapping), linear ones the
// rotations. Eased tweens use Equations::ChangeVector.
//
// Steps: the first step (at start) writes the start value and measures the elapsed time; each
// later step writes the exact target and ends once the measured time has reached the duration,
// and otherwise writes the value for the measured time and measures again. So the first two
// frames show the start value and a tween lasts at least one frame longer than its duration. A
// duration of 0 or less ends on the second step. A tween whose target object is destroyed ends
// quietly; an ease outside the kinds is reported and runs linear.
class Animator {
 public:
  // A leg of PingPongAnimation: (transform, start value, end value, seconds) -> routine. The
  // MoveTo, ScaleTo and RotateTo overloads with a start value and no ease have this shape.
  using AnimationDelegate =
      std::function<engine::Routine(engine::Ref<engine::Transform>, engine::Vector3, engine::Vector3, float)>;

  static engine::Routine MoveTo(engine::Ref<engine::Transform> transform, engine::Vector3 position, float waitTime);
  static engine::Routine MoveTo(engine::Ref<engine::Transform> transform, engine::Vector3 startPosition,
                                engine::Vector3 position, float waitTime);
  static engine::Routine MoveTo(engine::Ref<engine::Transform> transform, engine::Vector3 position, float waitTime,
                                Ease ease);
  static engine::Routine MoveTo(engine::Ref<engine::Transform> transform, engine::Vector3 startPosition,
                                engine::Vector3 position, float waitTime, Ease ease);
  static engine::Routine MoveToRealTime(engine::Ref<engine::Transform> transform, engine::Vector3 destinationPosition,
                                        float animationTime);
  static engine::Routine MoveToRealTime(engine::Ref<engine::Transform> transform, engine::Vector3 destinationPosition,
                                        float animationTime, Ease ease);

  static engine::Routine ScaleTo(engine::Ref<engine::Transform> transform, engine::Vector3 scale, float animationTime);
  static engine::Routine ScaleTo(engine::Ref<engine::Transform> transform, engine::Vector3 startScale,
                                 engine::Vector3 scale, float animationTime);
  static engine::Routine ScaleTo(engine::Ref<engine::Transform> transform, engine::Vector3 scale, float animationTime,
                                 Ease ease);
  static engine::Routine ScaleToRealTime(engine::Ref<engine::Transform> transform, engine::Vector3 scale,
                                         float animationTime);
  static engine::Routine ScaleToRealTime(engine::Ref<engine::Transform> transform, engine::Vector3 scale,
                                         float animationTime, Ease ease);

  static engine::Routine RotateTo(engine::Ref<engine::Transform> transform, engine::Vector3 rotation,
                                  float animationTime);
  static engine::Routine RotateTo(engine::Ref<engine::Transform> transform, engine::Vector3 startRotation,
                                  engine::Vector3 rotation, float animationTime);
  static engine::Routine RotateTo(engine::Ref<engine::Transform> transform, engine::Vector3 rotation,
                                  float animationTime, Ease ease);
  static engine::Routine RotateTo(engine::Ref<engine::Transform> transform, engine::Vector3 startRotation,
                                  engine::Vector3 rotation, float animationTime, Ease ease);
  static engine::Routine RotateToRealTime(engine::Ref<engine::Transform> transform, engine::Vector3 startRotation,
                                          engine::Vector3 rotation, float animationTime, Ease ease);

  // Real time; each frame the colour closes in on the target from the sprite's current colour.
  static engine::Routine LerpColor(engine::Ref<engine::Sprite> sprite, engine::Color color, float animationTime);
  static engine::Routine LerpColorRealTime(engine::Ref<engine::Sprite> sprite, engine::Color color,
                                           float animationTime);
  // Real time; every vertex of the mesh gets the colour between `colorFrom` and `colorTo`.
  static engine::Routine LerpColorRealTime(std::shared_ptr<engine::Mesh> mesh, engine::Color colorFrom,
                                           engine::Color colorTo, float animationTime);

  // Endless legs between the two values, the first from `targetValue2` to `targetValue1`, each
  // started on `caller` and waited for. Stop it (and its running leg) by stopping all routines
  // of `caller`.
  static engine::Routine PingPongAnimation(AnimationDelegate animation, engine::Ref<engine::Transform> transform,
                                           engine::Vector3 targetValue1, engine::Vector3 targetValue2, float time,
                                           engine::Ref<engine::Component> caller);
};

}  // namespace game
