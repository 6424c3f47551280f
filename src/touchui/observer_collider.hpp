#pragma once

#include <memory>

#include "engine/engine.hpp"
#include "engine/math/bounds.hpp"
#include "engine/physics/collision.hpp"
#include "engine/render/renderer.hpp"
#include "src/touchui/observer_touch.hpp"

namespace game {

// A touchable target of the touch dispatcher, on a scene object with a physics collider. The
// dispatcher raises TouchDown, BeginMove, Moving, EndMove and TouchUp on it for the fingers that
// went down on it; the other five events are raised only by clients through the raise methods.
class ObserverCollider : public engine::Component {
 public:
  using TouchEvent = engine::Event<ObserverTouch&>;

  TouchEvent TouchUp{"ObserverCollider.TouchUp"};
  TouchEvent TouchDown{"ObserverCollider.TouchDown"};
  TouchEvent Click{"ObserverCollider.Click"};
  TouchEvent DoubleClick{"ObserverCollider.DoubleClick"};
  TouchEvent LongClick{"ObserverCollider.LongClick"};
  TouchEvent BeginMove{"ObserverCollider.BeginMove"};
  TouchEvent Moving{"ObserverCollider.Moving"};
  TouchEvent EndMove{"ObserverCollider.EndMove"};
  TouchEvent FocusOn{"ObserverCollider.FocusOn"};
  TouchEvent FocusOff{"ObserverCollider.FocusOff"};

  bool IsDraggable = false;  // not read
  bool IsDragging = false;   // not read
  // A second finger may take this target while another finger holds it.
  bool IsMultitouch = false;
  engine::Vector3 ColliderSize;  // box of the rectangle test: size and local centre offset
  engine::Vector3 ColliderPos;
  std::shared_ptr<void> UserData;

  [[nodiscard]] bool HasFocus() const { return hasFocus_; }
  void SetHasFocus(bool focus) { hasFocus_ = focus; }
  [[nodiscard]] engine::Transform& Trans() const { return GetTransform(); }

  void OnTouchDown(ObserverTouch& touch) { TouchDown.Raise(touch); }
  void OnTouchUp(ObserverTouch& touch) { TouchUp.Raise(touch); }
  void OnClick(ObserverTouch& touch) { Click.Raise(touch); }
  void OnDoubleClick(ObserverTouch& touch) { DoubleClick.Raise(touch); }
  void OnLongClick(ObserverTouch& touch) { LongClick.Raise(touch); }
  void OnBeginMove(ObserverTouch& touch) { BeginMove.Raise(touch); }
  void OnMoving(ObserverTouch& touch) { Moving.Raise(touch); }
  void OnEndMove(ObserverTouch& touch) { EndMove.Raise(touch); }
  void OnFocusOn(ObserverTouch& touch);
  void OnFocusOff(ObserverTouch& touch);

  // The ray hit counts when this component is enabled and its object active.
  [[nodiscard]] bool HitTest(const engine::RaycastHit& hit) const;
  // The rectangle test: (x, y) of `position` inside the box of RecalculateBounds.
  [[nodiscard]] bool HitTest(engine::Vector3 position);
  // Box at the object's world position + ColliderPos, sized ColliderSize, both scaled by the
  // local scale.
  engine::Bounds RecalculateBounds();
  // ColliderPos and ColliderSize from the renderer's world box.
  void UpdateCollider();
  void UpdateInit() { CacheComponents(); }

  // The editor's reset; outside the editor nothing calls it.
  void Reset() { CacheComponents(); }
  void Awake() override { CacheComponents(); }
  void Start() override;
  void OnDestroy() override;

 private:
  void CacheComponents();

  engine::Ref<engine::Renderer> renderer_;
  engine::Ref<DragObserver> registeredWith_;
  engine::Bounds box_;
  bool hasFocus_ = false;
};

}  // namespace game
