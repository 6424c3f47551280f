#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/input.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/collision.hpp"

namespace game {

class DragObserver;
class ObserverCollider;
class ObserverMultiTouch;

// The state of a finger record. `Disabled` is never assigned.
enum class FingerState { Disabled = -1, Idle = 0, FingerDown = 1, Ended = 2, FingerMove = 3 };

// One finger record of the touch dispatcher (a slot 0..7): the target chosen at touch-down and
// the small state machine Idle/Ended -> FingerDown -> FingerMove -> Ended. Events go to the
// target while it lives, else to the dispatcher's NC (no collider) events.
class ObserverTouch {
 public:
  explicit ObserverTouch(int touchId = 0) : TouchId(touchId) {}

  bool Running = false;  // in use from touch-down until the end of the touch-up handling
  int FingerId = 0;
  int SystemTouchId = -1;  // index in the platform's touch list at the latest event; -1 for the mouse
  int MultiTouchId = 0;
  int TouchId = 0;
  engine::Vector3 StartPos;  // screen pixels, z = 0
  engine::Vector3 LastPos;
  engine::Ref<ObserverCollider> TouchCollider;
  FingerState CurrentState = FingerState::Idle;
  bool MultiTouch = false;
  bool SendMessagesWhileMultiTouch = true;
  bool AllowManyTouches = false;  // not read
  DragObserver* Observer = nullptr;
  engine::RaycastHit Hit;  // copy of the dispatcher's last hit at touch-down; not read
  bool IsPhysics = false;
  // The touch was ended for the platform (pause, focus loss), not lifted: its release is
  // delivered, but it is no tap. Cleared at touch-down.
  bool Cancelled = false;
  std::shared_ptr<void> UserData;  // free for clients

  [[nodiscard]] bool SendMessage() const { return !MultiTouch || SendMessagesWhileMultiTouch; }

  void BeginTouch(const engine::Touch& touch, int systemTouchId, engine::Vector3 startPos, ObserverCollider* target,
                  const engine::RaycastHit& hit, bool isPhysics);
  void MoveTouch(int systemTouchId, engine::Vector3 pos);
  void EndTouch(int systemTouchId, engine::Vector3 pos);
  // Ends the touch at its last position as cancelled.
  void CancelTouch();

 private:
  // The live target that receives this record's events now, or null for the NC events.
  [[nodiscard]] ObserverCollider* DeliveryTarget() const;
  [[nodiscard]] ObserverMultiTouch* Group() const;
};

// A group of finger records for multi-finger gestures. Nothing in the game creates groups.
class ObserverMultiTouch {
 public:
  using MultiTouchDelegate = std::function<void(ObserverMultiTouch&)>;

  explicit ObserverMultiTouch(int multiTouchId = 0) : MultiTouchId(multiTouchId) {}

  bool Running = false;
  bool Start = false;  // true only while the delegate runs for a touch-down
  int ModifiedTouchIdx = 0;
  int TouchCount = 0;
  int MultiTouchId = 0;
  std::array<ObserverTouch*, 8> Touches{};
  std::shared_ptr<void> UserData;
  MultiTouchDelegate TouchDelegate;
  DragObserver* Observer = nullptr;

  [[nodiscard]] ObserverTouch& ModifiedTouch() const;
  void CreateMultiTouch() { Running = true; }
  void BeginMultiTouch(int slot);
  void MultiTouch(int slot);
  void EndMultiTouch();
  void CallDelegate();
};

}  // namespace game
