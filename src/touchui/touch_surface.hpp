#pragma once

#include "engine/render/camera.hpp"
#include "src/touchui/element_gui.hpp"
#include "src/touchui/observer_collider.hpp"

namespace game {

// Turns the raw events of a touchable component into press, tap and release. A release is a
// tap when it comes strictly under `movementTapTime` of game time after the press and the summed
// squared movement steps (world units of the GUI camera) stay strictly under
// `movementDistanceClose`, and the touch was lifted rather than cancelled.
class TouchSurface : public ElementGUI {
 public:
  engine::Ref<ObserverCollider> collider;  // else the one on the same object
  float movementTapTime = 0.2f;            // seconds of game time
  float movementDistanceClose = 1.2f;      // squared world units
  float tapTimer = 0.0f;                   // game time of the press
  float sqrDistance = 0.0f;
  engine::Vector3 lastPosition;
  engine::Ref<engine::Camera> guiCamera;   // the dispatcher's camera

  virtual void HandleTouchDown(ObserverTouch& touch);
  virtual void HandleTouchUp(ObserverTouch&) {}
  virtual void HandleTouchTap(ObserverTouch&) {}
  virtual void HandleBeginMove(ObserverTouch& touch) { MeasureDistance(touch); }
  virtual void HandleMoving(ObserverTouch& touch) { MeasureDistance(touch); }
  virtual void HandleEndMove(ObserverTouch&) {}
  // The editor's reset; empty.
  virtual void Reset() {}

  void HandleTouchUpCheck(ObserverTouch& touch);
  void MeasureDistance(ObserverTouch& touch);
  // The tap test evaluated now.
  [[nodiscard]] bool WasGestureTap() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] engine::Vector3 WorldPoint(engine::Vector3 screen) const;
};

}  // namespace game
