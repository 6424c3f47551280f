/*
 * Converts the press, move and release events of an ObserverCollider into tap detection. A press
 * records the world point and the game time and clears the summed distance, the move events add to
 * that sum, and the release tests both, running the tap handler before the release handler. The
 * GUI camera is taken once, on Awake; without one, screen points serve unchanged as world points.
 */
#include "src/touchui/touch_surface.hpp"

#include "src/touchui/drag_observer.hpp"

namespace game {

void TouchSurface::Awake() {
  if (!collider) collider = GetGameObject().GetComponent<ObserverCollider>();
  if (DragObserver* observer = DragObserver::Instance()) guiCamera = observer->Cam;
  if (ObserverCollider* source = collider.Get()) {
    source->TouchUp.Add(this, &TouchSurface::HandleTouchUpCheck);
    source->TouchDown.Add(this, &TouchSurface::HandleTouchDown);
    source->BeginMove.Add(this, &TouchSurface::HandleBeginMove);
    source->Moving.Add(this, &TouchSurface::HandleMoving);
    source->EndMove.Add(this, &TouchSurface::HandleEndMove);
  }
}

void TouchSurface::OnDestroy() {
  if (ObserverCollider* source = collider.Get()) {
    source->TouchUp.Remove(this, &TouchSurface::HandleTouchUpCheck);
    source->TouchDown.Remove(this, &TouchSurface::HandleTouchDown);
    source->BeginMove.Remove(this, &TouchSurface::HandleBeginMove);
    source->Moving.Remove(this, &TouchSurface::HandleMoving);
    source->EndMove.Remove(this, &TouchSurface::HandleEndMove);
  }
}

engine::Vector3 TouchSurface::WorldPoint(engine::Vector3 screen) const {
  const engine::Camera* camera = guiCamera.Get();
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

void TouchSurface::HandleTouchDown(ObserverTouch& touch) {
  lastPosition = WorldPoint(touch.LastPos);
  sqrDistance = 0.0f;
  tapTimer = engine::Time::GameTime();
}

void TouchSurface::MeasureDistance(ObserverTouch& touch) {
  const engine::Vector3 point = WorldPoint(touch.LastPos);
  // Squares are summed step by step, so splitting a path lowers the total: one step of 1 unit adds
  // 1, two of 0.5 add 0.5.
  sqrDistance += (point - lastPosition).SqrMagnitude();
  lastPosition = point;
}

bool TouchSurface::WasGestureTap() const {
  return engine::Time::GameTime() - tapTimer < movementTapTime && sqrDistance < movementDistanceClose;
}

void TouchSurface::HandleTouchUpCheck(ObserverTouch& touch) {
  if (!touch.Cancelled && WasGestureTap()) HandleTouchTap(touch);
  HandleTouchUp(touch);
}

}  // namespace game
