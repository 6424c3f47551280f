/*
 * Carries one finger's record from touch-down through moves to release and passes each change on
 * to a receiver. Every step first updates the record and then notifies, because handlers are given
 * the record itself and read its fields. The record's own event comes first and a group's
 * delegate, if the record is in a group, runs after it. Cancelling takes the same path as a normal
 * release.
 */
#include "src/touchui/observer_touch.hpp"

#include "src/touchui/drag_observer.hpp"
#include "src/touchui/observer_collider.hpp"

namespace game {

// Null for a muted record as well as for a lost target, so touch-down and moves fall through to
// the NC events in both cases. EndTouch checks SendMessage itself, and a muted record's release
// reaches only its group.
ObserverCollider* ObserverTouch::DeliveryTarget() const {
  if (!SendMessage()) return nullptr;
  return TouchCollider.Get();
}

// The id is range-checked before it is used as an index; an ungrouped record or one without a
// dispatcher has no group.
ObserverMultiTouch* ObserverTouch::Group() const {
  if (!MultiTouch || !Observer || MultiTouchId < 0 || MultiTouchId >= DragObserver::MaxTouchCount) return nullptr;
  return &Observer->MultiTouches[static_cast<std::size_t>(MultiTouchId)];
}

void ObserverTouch::BeginTouch(const engine::Touch& touch, int systemTouchId, engine::Vector3 startPos,
                               ObserverCollider* target, const engine::RaycastHit& hit, bool isPhysics) {
  Running = true;
  AllowManyTouches = false;
  FingerId = touch.fingerId;
  SystemTouchId = systemTouchId;
  CurrentState = FingerState::FingerDown;
  IsPhysics = isPhysics;
  Cancelled = false;
  TouchCollider = target;
  StartPos = LastPos = startPos;
  Hit = hit;
  // The record starts ungrouped, so the Group() call at the end finds a group only if the dispatch
  // delegate or a touch-down handler has set MultiTouch again.
  MultiTouch = false;
  SendMessagesWhileMultiTouch = true;
  if (Observer && Observer->DispatchDelegate) Observer->DispatchDelegate();
  // No target (or a grouped, muted record): the NC event.
  if (ObserverCollider* receiver = DeliveryTarget()) {
    receiver->OnTouchDown(*this);
  } else if (Observer) {
    Observer->OnNCTouchDown(*this);
  }
  if (ObserverMultiTouch* group = Group()) group->BeginMultiTouch(TouchId);
}

void ObserverTouch::MoveTouch(int systemTouchId, engine::Vector3 pos) {
  LastPos = pos;
  SystemTouchId = systemTouchId;
  // Must be read before the state is overwritten: the first move after touch-down is a begin-move,
  // later ones are plain moves.
  const bool begins = CurrentState != FingerState::FingerMove;
  CurrentState = FingerState::FingerMove;
  if (ObserverCollider* receiver = DeliveryTarget()) {
    begins ? receiver->OnBeginMove(*this) : receiver->OnMoving(*this);
  } else if (Observer) {
    begins ? Observer->OnNCBeginMove(*this) : Observer->OnNCMoving(*this);
  }
  if (ObserverMultiTouch* group = Group()) group->MultiTouch(TouchId);
}

void ObserverTouch::EndTouch(int systemTouchId, engine::Vector3 pos) {
  SystemTouchId = systemTouchId;
  LastPos = pos;
  if (SendMessage()) {
    // A finger that never moved gets a touch-up without an end-move.
    const bool moved = CurrentState == FingerState::FingerMove;
    if (ObserverCollider* receiver = TouchCollider.Get()) {
      if (moved) receiver->OnEndMove(*this);
      // The end-move handlers may have destroyed the target: ask again.
      if (ObserverCollider* still = TouchCollider.Get()) still->OnTouchUp(*this);
    } else if (Observer) {
      if (moved) Observer->OnNCEndMove(*this);
      Observer->OnNCTouchUp(*this);
    }
  }
  // Set after the release events, so their handlers still see FingerDown or FingerMove, while the
  // group's delegate already sees Ended.
  CurrentState = FingerState::Ended;
  if (ObserverMultiTouch* group = Group()) group->MultiTouch(TouchId);
  Running = false;
}

void ObserverTouch::CancelTouch() {
  // Raised before EndTouch so that the release handlers can tell this from a tap.
  Cancelled = true;
  EndTouch(SystemTouchId, LastPos);
}

ObserverTouch& ObserverMultiTouch::ModifiedTouch() const {
  // The index is a slot in the dispatcher's list, not in this group's own Touches, so Observer
  // must be set.
  return Observer->Touches[static_cast<std::size_t>(ModifiedTouchIdx)];
}

void ObserverMultiTouch::CallDelegate() {
  if (TouchDelegate) TouchDelegate(*this);
}

void ObserverMultiTouch::BeginMultiTouch(int slot) {
  ModifiedTouchIdx = slot;
  Start = true;
  CallDelegate();
  Start = false;
}

void ObserverMultiTouch::MultiTouch(int slot) {
  ModifiedTouchIdx = slot;
  CallDelegate();
}

// Clearing MultiTouch returns the members to normal delivery, even those that were muted. The loop
// is bounded by the array as well as by TouchCount, and empty entries are skipped.
void ObserverMultiTouch::EndMultiTouch() {
  TouchDelegate = nullptr;
  Running = false;
  for (int k = 0; k < TouchCount && k < static_cast<int>(Touches.size()); ++k)
    if (ObserverTouch* touch = Touches[static_cast<std::size_t>(k)]) touch->MultiTouch = false;
}

}  // namespace game
