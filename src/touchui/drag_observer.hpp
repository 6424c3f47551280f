#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/collision.hpp"
#include "engine/render/camera.hpp"
#include "src/touchui/observer_collider.hpp"
#include "src/touchui/observer_touch.hpp"

namespace game {

// Hit-test strategy of the touch dispatcher: the target under a screen position, or null.
class IDragObserverHitTest {
 public:
  virtual ~IDragObserverHitTest() = default;
  virtual ObserverCollider* HitTest(engine::Vector3 position) = 0;
};

// The scene's touch dispatcher for the world-space GUI. Every frame it reads the platform's
// touches (and, inside the editor, the mouse as slot 7), hit-tests each through the GUI camera
// and drives up to eight finger records, which raise the touch events of the target a finger
// went down on, or the NC events without one.
//
// Mended behaviour:
// - a `Began` for a finger id that a running record holds ends that record first (its end
//   events are raised at its last position), and pause or focus loss ends every running
//   record, so a lost end phase never leaks a slot or leaves a hold pressed;
// - without `Cam` the hit test logs one error and finds nothing: every touch counts as NC.
class DragObserver : public engine::Component, public IDragObserverHitTest {
 public:
  using TouchEvent = engine::Event<ObserverTouch&>;
  using MultiTouchDispatchDelegate = std::function<void()>;

  static constexpr int MaxTouchCount = 8;
  static constexpr int MouseTouchIndex = MaxTouchCount - 1;
  // Hits kept per ray; farther ones are dropped.
  static constexpr int kMaxRayHits = 64;

  // The scene's dispatcher, found on first use and cached; null while there is none.
  static DragObserver* Instance();
  static void ResetForTests() { instance_ = nullptr; }

  int LayerMask = ~0;  // layers the hit-test ray considers
  engine::Ref<engine::Camera> Cam;  // the GUI camera
  bool EmulateMouse = false;  // forced off at creation outside the editor
  bool enableMultitouch = true;
  float RayDepth = 300.0f;  // world units
  IDragObserverHitTest* HitTestDelegate = this;
  MultiTouchDispatchDelegate DispatchDelegate;  // nothing sets it

  TouchEvent NCTouchUp{"DragObserver.NCTouchUp"};
  TouchEvent NCTouchDown{"DragObserver.NCTouchDown"};
  TouchEvent NCBeginMove{"DragObserver.NCBeginMove"};
  TouchEvent NCMoving{"DragObserver.NCMoving"};
  TouchEvent NCEndMove{"DragObserver.NCEndMove"};

  std::array<ObserverTouch, MaxTouchCount> Touches;
  std::array<ObserverMultiTouch, MaxTouchCount> MultiTouches;

  void AddClient(ObserverCollider* client);
  void RemoveClient(ObserverCollider* client);
  [[nodiscard]] const std::vector<engine::Ref<ObserverCollider>>& ObserverClients() const { return observerClients_; }
  [[nodiscard]] int MouseButton() const { return mouseButton_; }
  [[nodiscard]] const engine::RaycastHit& LastHit() const { return lastHit_; }
  [[nodiscard]] bool PhysicsHit() const { return physicsHit_; }

  ObserverCollider* HitTest(engine::Vector3 position) override { return DefaultHitTest(position); }
  ObserverCollider* DefaultHitTest(engine::Vector3 position);

  [[nodiscard]] int GetFirstTouch() const { return GetNextTouch(-1); }
  [[nodiscard]] int GetNextTouch(int startTouch) const;
  [[nodiscard]] int GetFirstNonMultiTouch() const { return GetNextNonMultiTouch(-1); }
  [[nodiscard]] int GetNextNonMultiTouch(int startTouch) const;
  [[nodiscard]] int FindAvailableTouch() const;
  [[nodiscard]] int FindObserverTouch(int fingerId) const;
  [[nodiscard]] int FindObserverTouch(const ObserverCollider* target) const;
  [[nodiscard]] int FindAvailableMultiTouch() const;
  [[nodiscard]] int FindObserverMultiTouch(int fingerId) const;
  ObserverMultiTouch* CreateMultiTouch(std::span<const int> slots);
  void EndMultiTouch(ObserverMultiTouch& group);

  // Logs "Touches: N; MultiTouches: M" (running records and groups).
  void DebugLog() const;

  void OnNCTouchUp(ObserverTouch& touch) { NCTouchUp.Raise(touch); }
  void OnNCTouchDown(ObserverTouch& touch) { NCTouchDown.Raise(touch); }
  void OnNCBeginMove(ObserverTouch& touch) { NCBeginMove.Raise(touch); }
  void OnNCMoving(ObserverTouch& touch) { NCMoving.Raise(touch); }
  void OnNCEndMove(ObserverTouch& touch) { NCEndMove.Raise(touch); }

  // The editor's reset; outside the editor nothing calls it.
  void Reset() {}
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void PollTouch(int index, const engine::Touch& touch);
  void BeginFinger(int index, const engine::Touch& touch, engine::Vector3 pos, ObserverCollider* target);
  void EmulateMouseTouch();
  // Ends every running record at its last position as cancelled, so no release counts as a tap
  // (the platform lost its fingers).
  void CancelAllTouches();

  static engine::Ref<DragObserver> instance_;

  std::vector<engine::Ref<ObserverCollider>> observerClients_;
  std::array<engine::RaycastHit, kMaxRayHits> rayHits_{};
  engine::RaycastHit lastHit_;
  bool physicsHit_ = false;
  engine::Touch virtualMouseTouch_{};
  int mouseButton_ = 0;
  bool missingCameraReported_ = false;
};

}  // namespace game
