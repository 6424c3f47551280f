/*
 * Runs tweens as coroutines on one component that creates itself when needed. A call reserves an
 * id, captures the starting value, builds a writer that maps a fraction from 0 to 1 onto a
 * property, and starts a routine. The routine waits for the end of a frame, passes Checks and
 * writes, until Finish sets the end value. usedID holds running tweens and stopID those asked to
 * stop; a tween that ends gives up its id and raises one of three static events. Turning about a
 * point adds up steps instead of mapping a fraction.
 */
#include "src/foundation/tweens/anim_master.hpp"

#include <utility>

#include "engine/render/renderer.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The events are shared by all tweens and carry just the id, so a listener has to compare it with
// the id it was given.
engine::Event<int> AnimMaster::stopAnimationEvent{"AnimMaster.stopAnimationEvent"};
engine::Event<int> AnimMaster::interruptAnimationEvent{"AnimMaster.interruptAnimationEvent"};
engine::Event<int> AnimMaster::animatedObjectIsNullEvent{"AnimMaster.animatedObjectIsNullEvent"};
engine::Ref<AnimMaster> AnimMaster::instance_;

AnimMaster& AnimMaster::Instance() {
  // A master already marked for destruction counts as gone, so no new tween is started on it.
  if (AnimMaster* live = CachedOnly(instance_); live && !live->IsDestroyRequested()) return *live;
  AnimMaster* created = GameObject::Create("animMaster")->AddComponent<AnimMaster>();
  instance_ = created;
  return *created;
}

void AnimMaster::ResetForTests() {
  instance_.Reset();
  stopAnimationEvent.Clear();
  interruptAnimationEvent.Clear();
  animatedObjectIsNullEvent.Clear();
}

int AnimMaster::NextID() {
  do {
    ++newIDCounter;
  } while (usedID.contains(newIDCounter));
  // The id is reserved before the routine starts, so StopRoutine and RoutineStillAlive recognise
  // it as soon as the caller has it.
  usedID.insert(newIDCounter);
  return newIDCounter;
}

void AnimMaster::StopRoutine(int ID) {
  AnimMaster& master = Instance();
  // Only leaves a mark; the tween ends at its next check. Ids not in use are ignored, since no
  // routine would ever remove their mark.
  if (master.usedID.contains(ID)) master.stopID.insert(ID);
}

bool AnimMaster::RoutineStillAlive(int ID) {
  const AnimMaster& master = Instance();
  // False from the moment a stop is requested, even though the id stays reserved until the routine
  // notices.
  return master.usedID.contains(ID) && !master.stopID.contains(ID);
}

// Must pass before each write, because the writers use their target without testing it. On false
// the id is already released and the event raised, so the caller just returns. A missing object is
// tested first: a tween that is both stopped and orphaned raises only animatedObjectIsNullEvent.
bool AnimMaster::Checks(int id, const Alive& alive) {
  if (!alive()) {
    // Both sets are cleared before the event is raised, so a handler already sees this tween as
    // ended.
    usedID.erase(id);
    stopID.erase(id);
    animatedObjectIsNullEvent.Raise(id);
    return false;
  }
  if (stopID.contains(id)) {
    usedID.erase(id);
    stopID.erase(id);
    interruptAnimationEvent.Raise(id);
    return false;
  }
  return true;
}

// The final write checks the object like every step does, so a tween of no time (which never
// enters its loop) on a missing object raises animatedObjectIsNullEvent instead of writing.
void AnimMaster::Finish(int id, const Alive& alive, const Write& write) {
  if (!usedID.contains(id) || !Checks(id, alive)) return;
  // The loop's last write may fall just short of 1, so the end value is set here before listeners
  // hear of the end.
  write(1.0f);
  usedID.erase(id);
  stopAnimationEvent.Raise(id);
}

AnimMaster::Alive AnimMaster::ObjectAlive(GameObject* go) {
  // Holds a Ref rather than a raw pointer, so the test turns false once the object is destroyed. A
  // null object fails from the first check.
  return [target = engine::Ref<GameObject>(go)] { return static_cast<bool>(target); };
}

// The loop shared by every tween: until `time` seconds of real time have passed, wait for the
// end of the frame, check, and write the value for the elapsed fraction.
engine::Routine AnimMaster::MoveLoop(int id, const Alive& alive, float time, const Write& write, bool& ended) {
  const float start = engine::Time::RealtimeSinceStartup();
  // With a time of zero or less the body never runs, which also keeps the division below away from
  // zero.
  while (engine::Time::RealtimeSinceStartup() - start < time) {
    co_await engine::EndOfFrame{};
    if (!Checks(id, alive)) {
      ended = true;
      co_return;
    }
    // The wait can overshoot the end: with a time of 0.5 s and a frame ending at 0.52 s the ratio
    // is 1.04, which is clamped to 1.
    write(engine::Mathf::Clamp01((engine::Time::RealtimeSinceStartup() - start) / time));
  }
}

// Takes alive and write by value so that this coroutine's frame owns them while MoveLoop works
// through references to them.
engine::Routine AnimMaster::Tween(int id, Alive alive, float time, Write write) {
  bool ended = false;
  co_await MoveLoop(id, alive, time, write, ended);
  // If the loop ended early, Checks has already raised the event, and finishing as well would be
  // wrong.
  if (!ended) Finish(id, alive, write);
}

int AnimMaster::Start(GameObject* go, float time, Write write) {
  AnimMaster& master = Instance();
  const int id = master.NextID();
  master.StartRoutine(master.Tween(id, ObjectAlive(go), time, std::move(write)));
  return id;
}

// Alpha.

int AnimMaster::ChangeAlphaTo(GameObject* go, float fromAlpha, float toAlpha, float time) {
  // Set before the other overload runs, because that one reads the current alpha as its start.
  if (auto* renderer = go ? go->GetComponent<engine::Renderer>() : nullptr) renderer->GetMaterial().color.a = fromAlpha;
  return ChangeAlphaTo(go, toAlpha, time);
}

int AnimMaster::ChangeAlphaTo(GameObject* go, float toAlpha, float time) {
  AnimMaster& master = Instance();
  const int id = master.NextID();
  engine::Ref<engine::Renderer> renderer = go ? go->GetComponent<engine::Renderer>() : nullptr;
  // The whole colour is captured, so each step also rewrites red, green and blue, and colour
  // changes made during the fade are lost. White is a placeholder that is never written, since the
  // check fails without a renderer.
  const engine::Color start = renderer ? renderer->GetMaterial().color : engine::Color::White();
  Write write = [renderer, start, toAlpha](float f) {
    engine::Color color = start;
    color.a = f >= 1.0f ? toAlpha : start.a + (toAlpha - start.a) * f;
    renderer->GetMaterial().color = color;
  };
  // Watches the renderer instead of the object, because the renderer is what the writer uses.
  master.StartRoutine(master.Tween(id, [renderer] { return static_cast<bool>(renderer); }, time, std::move(write)));
  return id;
}

// Camera size.

int AnimMaster::ChangeCameraOrtographicSize(engine::Camera* cam, float fromSize, float toSize, float time) {
  // A missing or perspective camera gives -1: no id is reserved and no event will follow, so
  // callers must not wait for one.
  if (!cam || !cam->orthographic) return -1;
  cam->orthographicSize = fromSize;
  return ChangeCameraOrtographicSize(cam, toSize, time);
}

int AnimMaster::ChangeCameraOrtographicSize(engine::Camera* cam, float toSize, float time) {
  if (!cam || !cam->orthographic) return -1;
  AnimMaster& master = Instance();
  const int id = master.NextID();
  engine::Ref<engine::Camera> camera = cam;
  const float start = cam->orthographicSize;
  Write write = [camera, start, toSize](float f) {
    camera->orthographicSize = f >= 1.0f ? toSize : engine::Mathf::Lerp(start, toSize, f);
  };
  master.StartRoutine(master.Tween(id, [camera] { return static_cast<bool>(camera); }, time, std::move(write)));
  return id;
}

// Scale and position.

int AnimMaster::ScaleFromTo(GameObject* go, Vector3 fromScale, Vector3 toScale, float time) {
  if (go) go->GetTransform().SetLocalScale(fromScale);
  return ScaleTo(go, toScale, time);
}

int AnimMaster::ScaleTo(GameObject* go, Vector3 toScale, float time) {
  return TweenVector(go, toScale, time, &engine::Transform::LocalScale, &engine::Transform::SetLocalScale);
}

int AnimMaster::MoveFromTo(GameObject* go, Vector3 fromPosition, Vector3 toPosition, float time) {
  if (go) go->GetTransform().SetPosition(fromPosition);
  return MoveTo(go, toPosition, time);
}

int AnimMaster::MoveTo(GameObject* go, Vector3 toPosition, float time) {
  return TweenVector(go, toPosition, time, &engine::Transform::Position, &engine::Transform::SetPosition);
}

int AnimMaster::MoveLocalFromTo(GameObject* go, Vector3 fromPosition, Vector3 toPosition, float time) {
  if (go) go->GetTransform().SetLocalPosition(fromPosition);
  return MoveLocalTo(go, toPosition, time);
}

int AnimMaster::MoveLocalTo(GameObject* go, Vector3 toPosition, float time) {
  return TweenVector(go, toPosition, time, &engine::Transform::LocalPosition, &engine::Transform::SetLocalPosition);
}

int AnimMaster::TweenVector(GameObject* go, Vector3 to, float time, Read read, Apply apply) {
  engine::Ref<engine::Transform> target = go ? &go->GetTransform() : nullptr;
  // The start is read at the call, not at the first step. The zero vector for a null object is
  // never used, as the first check ends that tween.
  const Vector3 start = go ? (go->GetTransform().*read)() : Vector3::Zero();
  return Start(go, time, [target, start, to, apply](float f) {
    (target.Get()->*apply)(f >= 1.0f ? to : Vector3::Lerp(start, to, f));
  });
}

// The pausing move: the rest is counted in game time, as authored; the checks run again before
// the final write, so a stopped tween raises only the interrupt and a destroyed object is never
// written.
engine::Routine AnimMaster::PausingMove(int id, Alive alive, float time, float wait, bool waitOnStart, Write write) {
  // Nothing is checked during a rest, so a stop or a destroyed object is noticed only once the
  // rest is over.
  if (waitOnStart) co_await engine::WaitForSeconds{wait};
  if (!Checks(id, alive)) co_return;
  bool ended = false;
  // The rest is part of the total: time 3 with wait 1 moves for 2 seconds. If wait is at least
  // time, the loop is skipped and the object jumps to its target in Finish.
  co_await MoveLoop(id, alive, time - wait, write, ended);
  if (ended) co_return;
  if (!waitOnStart) {
    co_await engine::WaitForSeconds{wait};
    if (!Checks(id, alive)) co_return;
  }
  Finish(id, alive, write);
}

int AnimMaster::MoveTo(GameObject* go, Vector3 toPosition, float time, float wait, bool waitOnStart) {
  AnimMaster& master = Instance();
  const int id = master.NextID();
  engine::Ref<engine::Transform> target = go ? &go->GetTransform() : nullptr;
  // The start position is taken after a leading rest, when the move begins.
  auto start = std::make_shared<Vector3>();
  // Captures by value are const inside the lambda, so the start and its flag live on the heap,
  // where the first write can set them and copies of the writer share them.
  auto started = std::make_shared<bool>(false);
  Write write = [target, start, started, toPosition](float f) {
    if (!*started) {
      *start = target->Position();
      *started = true;
    }
    target->SetPosition(f >= 1.0f ? toPosition : Vector3::Lerp(*start, toPosition, f));
  };
  // With the rest at the end, the move begins at once and starts from the position at the call.
  if (!waitOnStart && go) {
    *start = go->GetTransform().Position();
    *started = true;
  }
  master.StartRoutine(master.PausingMove(id, ObjectAlive(go), time, wait, waitOnStart, std::move(write)));
  return id;
}

// Curves.

namespace {
// Adds a half sine wave to the straight line. It is zero at both ends, up to rounding, and peaks
// halfway: with deviation 2 and f = 0.5 the point lies 2 units along direction from the midpoint.
Vector3 Arc(Vector3 from, Vector3 to, Vector3 direction, float deviation, float f) {
  return Vector3::Lerp(from, to, f) + direction * (deviation * engine::Mathf::Sin(f * engine::Mathf::PI));
}
}  // namespace

int AnimMaster::CurveMove(GameObject* go, Vector3 fromPosition, Vector3 toPosition, float time, float deviation,
                          Vector3 direction) {
  if (go) go->GetTransform().SetPosition(fromPosition);
  return CurveMove(go, toPosition, time, deviation, direction);
}

int AnimMaster::CurveMove(GameObject* go, Vector3 toPosition, float time, float deviation, Vector3 direction) {
  return TweenCurve(go, toPosition, time, deviation, direction, &engine::Transform::Position,
                    &engine::Transform::SetPosition);
}

int AnimMaster::CurveLocalMove(GameObject* go, Vector3 fromPosition, Vector3 toPosition, float time, float deviation,
                               Vector3 direction) {
  if (go) go->GetTransform().SetLocalPosition(fromPosition);
  return CurveLocalMove(go, toPosition, time, deviation, direction);
}

int AnimMaster::CurveLocalMove(GameObject* go, Vector3 toPosition, float time, float deviation, Vector3 direction) {
  return TweenCurve(go, toPosition, time, deviation, direction, &engine::Transform::LocalPosition,
                    &engine::Transform::SetLocalPosition);
}

int AnimMaster::TweenCurve(GameObject* go, Vector3 to, float time, float deviation, Vector3 direction, Read read,
                           Apply apply) {
  engine::Ref<engine::Transform> target = go ? &go->GetTransform() : nullptr;
  const Vector3 start = go ? (go->GetTransform().*read)() : Vector3::Zero();
  // Unit length makes deviation the actual height of the arc: direction (0, 5, 0) with deviation 2
  // peaks at 2, not 10.
  const Vector3 normal = direction.Normalized();
  return Start(go, time, [target, start, to, normal, deviation, apply](float f) {
    (target.Get()->*apply)(Arc(start, to, normal, deviation, f));
  });
}

// Rotations.

int AnimMaster::Rotate(GameObject* go, Quaternion fromRotation, Quaternion toRotation, float time) {
  if (go) go->GetTransform().SetLocalRotation(fromRotation);
  return Rotate(go, toRotation, time);
}

int AnimMaster::Rotate(GameObject* go, Quaternion toRotation, float time) {
  engine::Ref<engine::Transform> target = go ? &go->GetTransform() : nullptr;
  // Works on the local rotation, so a turning parent still carries the object along during the
  // tween.
  const Quaternion start = go ? go->GetTransform().LocalRotation() : Quaternion::Identity();
  return Start(go, time, [target, start, toRotation](float f) {
    target->SetLocalRotation(f >= 1.0f ? toRotation : Quaternion::Lerp(start, toRotation, f));
  });
}

engine::Routine AnimMaster::TurnAbout(int id, Alive alive, engine::Ref<engine::Transform> target, Vector3 axis,
                                      Vector3 point, float angle, float time) {
  const float start = engine::Time::RealtimeSinceStartup();
  float turned = 0.0f;
  while (engine::Time::RealtimeSinceStartup() - start < time) {
    co_await engine::EndOfFrame{};
    if (!Checks(id, alive)) co_return;
    // Each frame turns its share of the angle: 90 over 2 seconds with a 0.02 s frame gives 0.9.
    const float step = engine::Time::DeltaTime() / time * angle;
    target->RotateAround(point, axis, step);
    turned += step;
  }
  // Steps follow DeltaTime while the loop follows the real clock, so their sum may miss the angle.
  // The final write turns the difference: after 88.2 of 90 it adds 1.8, and after an overshoot it
  // turns back.
  Finish(id, alive, [target, point, axis, angle, turned](float) { target->RotateAround(point, axis, angle - turned); });
}

int AnimMaster::RotateTowardsToPoint(GameObject* go, Vector3 axis, Vector3 relativePoint, float angle, float time) {
  AnimMaster& master = Instance();
  const int id = master.NextID();
  engine::Ref<engine::Transform> target = go ? &go->GetTransform() : nullptr;
  master.StartRoutine(master.TurnAbout(id, ObjectAlive(go), target, axis, relativePoint, angle, time));
  return id;
}

}  // namespace game
