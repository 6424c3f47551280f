/*
 * Reads the frame's touches, finds what lies under them and feeds them to a fixed set of finger
 * records. A finger gets a free record when it begins, and its later phases find that record again
 * by finger id, so a finger that got none is ignored until it begins anew. The target is chosen at
 * the beginning and stays with the record. The mouse stands in on frames without touches, and
 * pause or focus loss cancels whatever is still running. Records can also be tied together into
 * multi-touch groups, which point into the same record array.
 */
#include "src/touchui/drag_observer.hpp"

#include <algorithm>
#include <string>

#include "engine/physics/physics.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<DragObserver> DragObserver::instance_;

DragObserver* DragObserver::Instance() { return CachedInstance(instance_); }

void DragObserver::Awake() {
  engine::Input::SetMultiTouchEnabled(enableMultitouch);
  for (int i = 0; i < MaxTouchCount; ++i) {
    // The assignment replaces the whole record, so Observer has to be set after it.
    Touches[static_cast<std::size_t>(i)] = ObserverTouch(i);
    Touches[static_cast<std::size_t>(i)].Observer = this;
    MultiTouches[static_cast<std::size_t>(i)] = ObserverMultiTouch(i);
    MultiTouches[static_cast<std::size_t>(i)].Observer = this;
  }
  // Waking overwrites any earlier delegate, so a custom hit test has to be set afterwards.
  HitTestDelegate = this;
  physicsHit_ = false;
  virtualMouseTouch_ = engine::Touch{};
  EmulateMouse = EmulateMouse && engine::Application::IsEditor();
  observerClients_.reserve(64);
}

void DragObserver::AddClient(ObserverCollider* client) {
  if (!client) return;
  const engine::Ref<ObserverCollider> ref(client);
  // A client already in the list is not added again, so a single RemoveClient is enough to drop
  // it.
  if (std::find(observerClients_.begin(), observerClients_.end(), ref) == observerClients_.end())
    observerClients_.push_back(ref);
}

void DragObserver::RemoveClient(ObserverCollider* client) {
  if (!client) return;
  std::erase(observerClients_, engine::Ref<ObserverCollider>(client));
}

// Hits sorted by the z of their point, descending, and walked from the smallest z up. Stable:
// hits of equal z keep the engine's order (by distance, then collider). An insertion sort,
// so the poll allocates nothing.
ObserverCollider* DragObserver::DefaultHitTest(engine::Vector3 position) {
  engine::Camera* camera = Cam.Get();
  if (!camera) {
    if (!missingCameraReported_) {
      engine::Debug::LogError("DragObserver: no camera (Cam) is set on \"" + Name() +
                              "\"; every touch goes to the NC events");
      missingCameraReported_ = true;
    }
    return nullptr;
  }
  const engine::Ray ray = camera->ScreenPointToRay(position);
  const int count = engine::Physics::RaycastNonAlloc(ray.origin, ray.direction, rayHits_, RayDepth, LayerMask);
  // Points with z 1, 3, 2 become 3, 2, 1. The strict comparison stops at equal values, which keeps
  // their order.
  for (int i = 1; i < count; ++i) {
    const engine::RaycastHit hit = rayHits_[static_cast<std::size_t>(i)];
    int j = i - 1;
    for (; j >= 0 && rayHits_[static_cast<std::size_t>(j)].point.z < hit.point.z; --j)
      rayHits_[static_cast<std::size_t>(j + 1)] = rayHits_[static_cast<std::size_t>(j)];
    rayHits_[static_cast<std::size_t>(j + 1)] = hit;
  }
  // Walks from the back, so the smallest z is asked first; among hits of equal z, the one the
  // engine listed last comes first.
  for (int i = count - 1; i >= 0; --i) {
    const engine::RaycastHit& hit = rayHits_[static_cast<std::size_t>(i)];
    auto* target = hit.collider ? hit.collider->GetGameObject().GetComponent<ObserverCollider>() : nullptr;
    // A target may refuse the hit, in which case the walk goes on to the next one, as it does for
    // colliders without an ObserverCollider.
    if (target && target->HitTest(hit)) {
      lastHit_ = hit;
      physicsHit_ = true;
      return target;
    }
  }
  return nullptr;
}

void DragObserver::Update() {
  const engine::InputState& input = engine::Engine::Current().GetInput();
  const int count = input.TouchCount();
  // The index is the touch's place in this frame's list. It is neither the finger id nor the
  // record's slot, which is why the records are searched by finger id.
  for (int i = 0; i < count; ++i) PollTouch(i, input.GetTouch(i));
  if (count == 0 && EmulateMouse) EmulateMouseTouch();
}

void DragObserver::PollTouch(int index, const engine::Touch& touch) {
  const engine::Vector3 pos{touch.position.x, touch.position.y, 0.0f};
  // Runs for every phase, although only Began uses the target. A custom delegate is therefore also
  // asked about moving, resting and ending touches.
  ObserverCollider* target = HitTestDelegate ? HitTestDelegate->HitTest(pos) : nullptr;
  switch (touch.phase) {
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      if (const int slot = FindObserverTouch(touch.fingerId); slot >= 0)
        Touches[static_cast<std::size_t>(slot)].EndTouch(index, pos);
      break;
    case engine::TouchPhase::Began:
      BeginFinger(index, touch, pos, target);
      break;
    case engine::TouchPhase::Moved:
      if (const int slot = FindObserverTouch(touch.fingerId); slot >= 0)
        Touches[static_cast<std::size_t>(slot)].MoveTouch(index, pos);
      break;
    case engine::TouchPhase::Stationary:
      break;
  }
}

void DragObserver::BeginFinger(int index, const engine::Touch& touch, engine::Vector3 pos, ObserverCollider* target) {
  // A new touch with the id of a running record: the platform lost that finger's end.
  if (const int stale = FindObserverTouch(touch.fingerId); stale >= 0) {
    ObserverTouch& record = Touches[static_cast<std::size_t>(stale)];
    record.EndTouch(record.SystemTouchId, record.LastPos);
  }
  // Searched after the stale record has ended, so the slot it held can be used again at once.
  const int slot = FindAvailableTouch();
  if (slot < 0) return;  // all records run: the touch is ignored for its whole life
  // A target that takes one finger at a time stays with the finger that holds it. The second
  // finger still gets a record, but without a target, so it counts as NC. Ending the stale record
  // first also matters here: otherwise a finger whose end was lost would be shut out of its own
  // button.
  if (target && FindObserverTouch(target) >= 0 && !target->IsMultitouch) target = nullptr;
  Touches[static_cast<std::size_t>(slot)].BeginTouch(touch, index, pos, target, lastHit_, physicsHit_);
}

void DragObserver::EmulateMouseTouch() {
  // The mouse has a fixed record, the last one, and passes -1 as its touch index because it has no
  // place in the platform's list.
  ObserverTouch& mouse = Touches[MouseTouchIndex];
  const engine::Vector3 pos = engine::Input::MousePosition();
  const bool leftDown = engine::Input::GetMouseButtonDown(0);
  if (leftDown || engine::Input::GetMouseButtonDown(1)) {
    ObserverCollider* target = HitTestDelegate ? HitTestDelegate->HitTest(pos) : nullptr;
    // Remembers which button started the touch, 0 for left and 1 for right; left wins when both go
    // down in the same frame. A release sets it to -1, which stops the move branch below.
    mouseButton_ = leftDown ? 0 : 1;
    mouse.BeginTouch(virtualMouseTouch_, -1, pos, target, lastHit_, physicsHit_);
  } else if (engine::Input::GetMouseButtonUp(0) || engine::Input::GetMouseButtonUp(1)) {
    mouse.EndTouch(-1, pos);
    mouseButton_ = -1;
  } else if (mouseButton_ >= 0 && pos != mouse.LastPos) {
    mouse.MoveTouch(-1, pos);
  }
}

void DragObserver::CancelAllTouches() {
  for (ObserverTouch& record : Touches)
    if (record.Running) record.CancelTouch();
}

// Acts on the way into the pause; resuming needs nothing, as the records were already ended.
void DragObserver::OnApplicationPause(bool paused) {
  if (paused) CancelAllTouches();
}

void DragObserver::OnApplicationFocus(bool focused) {
  if (!focused) CancelAllTouches();
}

int DragObserver::GetNextTouch(int startTouch) const {
  // The search starts after `startTouch`, so a caller can loop by passing back the last result.
  // With records 2 and 5 running, -1 gives 2, 2 gives 5, and 5 gives -1, the end. The max keeps a
  // lower start from indexing before the array.
  for (int i = std::max(startTouch + 1, 0); i < MaxTouchCount; ++i)
    if (Touches[static_cast<std::size_t>(i)].Running) return i;
  return -1;
}

int DragObserver::GetNextNonMultiTouch(int startTouch) const {
  for (int i = std::max(startTouch + 1, 0); i < MaxTouchCount; ++i) {
    const ObserverTouch& touch = Touches[static_cast<std::size_t>(i)];
    if (touch.Running && !touch.MultiTouch) return i;
  }
  return -1;
}

int DragObserver::FindAvailableTouch() const {
  for (int i = 0; i < MaxTouchCount; ++i)
    if (!Touches[static_cast<std::size_t>(i)].Running) return i;
  return -1;
}

int DragObserver::FindObserverTouch(int fingerId) const {
  for (int i = 0; i < MaxTouchCount; ++i) {
    const ObserverTouch& touch = Touches[static_cast<std::size_t>(i)];
    // Running is part of the test because an idle record may still match the finger id.
    if (touch.Running && touch.FingerId == fingerId) return i;
  }
  return -1;
}

int DragObserver::FindObserverTouch(const ObserverCollider* target) const {
  // A null target matches nothing; otherwise it would match the running records that have no
  // target.
  if (!target || !engine::LookUpObject(target->Id())) return -1;
  for (int i = 0; i < MaxTouchCount; ++i) {
    const ObserverTouch& touch = Touches[static_cast<std::size_t>(i)];
    if (touch.Running && touch.TouchCollider.Get() == target) return i;
  }
  return -1;
}

int DragObserver::FindAvailableMultiTouch() const {
  for (int i = 0; i < MaxTouchCount; ++i)
    if (!MultiTouches[static_cast<std::size_t>(i)].Running) return i;
  return -1;
}

// The result is a slot in Touches, not a group index; the group's index is in that record's
// MultiTouchId.
int DragObserver::FindObserverMultiTouch(int fingerId) const {
  for (int i = 0; i < MaxTouchCount; ++i) {
    const ObserverTouch& touch = Touches[static_cast<std::size_t>(i)];
    if (touch.Running && touch.MultiTouch && touch.FingerId == fingerId) return i;
  }
  return -1;
}

// Gives null when all groups are running, so callers must check the result.
ObserverMultiTouch* DragObserver::CreateMultiTouch(std::span<const int> slots) {
  const int index = FindAvailableMultiTouch();
  if (index < 0) return nullptr;
  ObserverMultiTouch& group = MultiTouches[static_cast<std::size_t>(index)];
  group.CreateMultiTouch();
  group.TouchCount = 0;
  for (int slot : slots) {
    // Slots outside the array are skipped without a message: {0, 9, 2} gives a group of two,
    // records 0 and 2. The count also stops at the group's capacity.
    if (slot < 0 || slot >= MaxTouchCount || group.TouchCount >= MaxTouchCount) continue;
    ObserverTouch& touch = Touches[static_cast<std::size_t>(slot)];
    touch.MultiTouch = true;
    touch.MultiTouchId = index;
    // The group keeps pointers to the records. They stay valid because Touches is a fixed array
    // inside the dispatcher, but the group must not be used after the dispatcher is gone.
    group.Touches[static_cast<std::size_t>(group.TouchCount++)] = &touch;
  }
  return &group;
}

void DragObserver::EndMultiTouch(ObserverMultiTouch& group) { group.EndMultiTouch(); }

void DragObserver::DebugLog() const {
  int touches = 0;
  int groups = 0;
  for (const ObserverTouch& touch : Touches) touches += touch.Running ? 1 : 0;
  for (const ObserverMultiTouch& group : MultiTouches) groups += group.Running ? 1 : 0;
  engine::Debug::Log("Touches: " + std::to_string(touches) + "; MultiTouches: " + std::to_string(groups));
}

}  // namespace game
