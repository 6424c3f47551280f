#pragma once

#include <functional>
#include <set>

#include "engine/engine.hpp"
#include "engine/render/camera.hpp"

namespace game {

// The tween tracker: every tween runs as a routine on one shared component and is known by an
// integer ID, through which a caller asks whether it still runs or asks it to stop. Three static
// events tell how a tween ended: it ran to its end, it was stopped on request, or its object is
// gone.
//
// Tweens measure their duration on the real-time clock, so they run on while the game is paused,
// and write their value at the end of the frame. Every later step first checks the object (gone:
// `animatedObjectIsNullEvent`) and then a stop request (`interruptAnimationEvent`, and no final
// value). An alpha tween's object counts as gone once its renderer is, and a camera tween's once
// the camera or its object is.
//
// The host object "animMaster" is made on first use and is not kept across scene loads; a new
// host starts again with empty ID sets and IDs from 1.
class AnimMaster final : public engine::Component {
 public:
  using StopAnimMasterRoutine = std::function<void(int)>;

  static engine::Event<int> stopAnimationEvent;
  static engine::Event<int> interruptAnimationEvent;
  static engine::Event<int> animatedObjectIsNullEvent;

  std::set<int> usedID;
  std::set<int> stopID;
  int newIDCounter = 0;

  static AnimMaster& Instance();

  static int ChangeAlphaTo(engine::GameObject* go, float fromAlpha, float toAlpha, float time);
  static int ChangeAlphaTo(engine::GameObject* go, float toAlpha, float time);
  // −1, and nothing happens, for a camera that is not orthographic.
  static int ChangeCameraOrtographicSize(engine::Camera* cam, float fromSize, float toSize, float time);
  static int ChangeCameraOrtographicSize(engine::Camera* cam, float toSize, float time);
  static int ScaleFromTo(engine::GameObject* go, engine::Vector3 fromScale, engine::Vector3 toScale, float time);
  static int ScaleTo(engine::GameObject* go, engine::Vector3 toScale, float time);
  static int MoveFromTo(engine::GameObject* go, engine::Vector3 fromPosition, engine::Vector3 toPosition, float time);
  static int MoveTo(engine::GameObject* go, engine::Vector3 toPosition, float time);
  // Moves over `time` − `wait` seconds and rests `wait` seconds of game time, before the move
  // when `waitOnStart` is set and after it otherwise.
  static int MoveTo(engine::GameObject* go, engine::Vector3 toPosition, float time, float wait, bool waitOnStart);
  static int MoveLocalFromTo(engine::GameObject* go, engine::Vector3 fromPosition, engine::Vector3 toPosition,
                             float time);
  static int MoveLocalTo(engine::GameObject* go, engine::Vector3 toPosition, float time);
  // Moves along the straight line plus `direction` (normalised) × `deviation` × sin(f·π).
  static int CurveMove(engine::GameObject* go, engine::Vector3 fromPosition, engine::Vector3 toPosition, float time,
                       float deviation, engine::Vector3 direction);
  static int CurveMove(engine::GameObject* go, engine::Vector3 toPosition, float time, float deviation,
                       engine::Vector3 direction);
  static int CurveLocalMove(engine::GameObject* go, engine::Vector3 fromPosition, engine::Vector3 toPosition,
                            float time, float deviation, engine::Vector3 direction);
  static int CurveLocalMove(engine::GameObject* go, engine::Vector3 toPosition, float time, float deviation,
                            engine::Vector3 direction);
  static int Rotate(engine::GameObject* go, engine::Quaternion fromRotation, engine::Quaternion toRotation,
                    float time);
  static int Rotate(engine::GameObject* go, engine::Quaternion toRotation, float time);
  // Turns about the world axis through the world point by (game frame time ÷ `time`) × `angle`
  // each frame; the final write turns the rest, so the whole turn is exactly `angle` degrees.
  static int RotateTowardsToPoint(engine::GameObject* go, engine::Vector3 axis, engine::Vector3 relativePoint,
                                  float angle, float time);

  static void StopRoutine(int ID);
  [[nodiscard]] static bool RoutineStillAlive(int ID);

  static void ResetForTests();

 private:
  // Writes the tweened value for the fraction f in [0, 1]; f = 1 is the end value.
  using Write = std::function<void(float)>;
  // True while the tween's object (and the part it writes) exists.
  using Alive = std::function<bool()>;

  int NextID();
  // The object check, then the stop check; false when either ends the tween.
  bool Checks(int id, const Alive& alive);
  void Finish(int id, const Alive& alive, const Write& write);
  static int Start(engine::GameObject* go, float time, Write write);
  using Read = engine::Vector3 (engine::Transform::*)() const;
  using Apply = void (engine::Transform::*)(engine::Vector3);
  // A tween of one vector of the object's placement, read at start and applied every step.
  static int TweenVector(engine::GameObject* go, engine::Vector3 to, float time, Read read, Apply apply);
  static int TweenCurve(engine::GameObject* go, engine::Vector3 to, float time, float deviation,
                        engine::Vector3 direction, Read read, Apply apply);
  static Alive ObjectAlive(engine::GameObject* go);

  engine::Routine Tween(int id, Alive alive, float time, Write write);
  engine::Routine MoveLoop(int id, const Alive& alive, float time, const Write& write, bool& ended);
  engine::Routine PausingMove(int id, Alive alive, float time, float wait, bool waitOnStart, Write write);
  engine::Routine TurnAbout(int id, Alive alive, engine::Ref<engine::Transform> target, engine::Vector3 axis,
                            engine::Vector3 point, float angle, float time);

  static engine::Ref<AnimMaster> instance_;
};

}  // namespace game
