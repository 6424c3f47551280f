/*
 * Connects a touch target to the DragObserver instance: it registers in Start, answers hit tests
 * and withdraws when destroyed. The focus flag changes before the matching event is raised, so
 * handlers already read the new state from HasFocus.
 */
#include "src/touchui/observer_collider.hpp"

#include "src/touchui/drag_observer.hpp"

namespace game {

void ObserverCollider::CacheComponents() { renderer_ = GetGameObject().GetComponent<engine::Renderer>(); }

void ObserverCollider::Start() {
  // A component that is disabled at this moment is not registered, and nothing here registers it
  // later.
  if (!Enabled()) return;
  if (DragObserver* observer = DragObserver::Instance()) {
    observer->AddClient(this);
    registeredWith_ = observer;
  }
}

void ObserverCollider::OnDestroy() {
  // Uses the observer remembered at registration; the reference is empty if there was none or if
  // it has since been destroyed.
  if (DragObserver* observer = registeredWith_.Get()) observer->RemoveClient(this);
}

void ObserverCollider::OnFocusOn(ObserverTouch& touch) {
  hasFocus_ = true;
  FocusOn.Raise(touch);
}

void ObserverCollider::OnFocusOff(ObserverTouch& touch) {
  hasFocus_ = false;
  FocusOff.Raise(touch);
}

bool ObserverCollider::HitTest(const engine::RaycastHit&) const { return IsActiveAndEnabled(); }

bool ObserverCollider::HitTest(engine::Vector3 position) {
  if (!IsActiveAndEnabled()) return false;
  const engine::Bounds box = RecalculateBounds();
  const engine::Vector3 min = box.Min();
  const engine::Vector3 max = box.Max();
  // Points on the edge count as inside, and depth is ignored.
  return position.x >= min.x && position.x <= max.x && position.y >= min.y && position.y <= max.y;
}

engine::Bounds ObserverCollider::RecalculateBounds() {
  const engine::Transform& transform = GetTransform();
  const engine::Vector3 scale = transform.LocalScale();
  // An object at x = 5 with a scale of 2, a ColliderPos.x of 1 and a ColliderSize.x of 3 gets a
  // box centred at 7 and 6 wide, from 4 to 10.
  box_ = engine::Bounds(transform.Position() + engine::Vector3::Scale(ColliderPos, scale),
                        engine::Vector3::Scale(ColliderSize, scale));
  return box_;
}

void ObserverCollider::UpdateCollider() {
  engine::Renderer* renderer = renderer_.Get();
  // Without a renderer the offset and size set earlier stay in force.
  if (!renderer) return;
  const engine::Bounds world = renderer->WorldBounds();
  ColliderPos = GetTransform().InverseTransformPoint(world.center);
  ColliderSize = world.Size();
}

}  // namespace game
