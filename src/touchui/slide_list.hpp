#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "src/foundation/bases/storing_component.hpp"
#include "src/touchui/list_element.hpp"
#include "src/touchui/observer_collider.hpp"

namespace game {

enum class Alignment { Horizontal = 0, Vertical = 1 };
enum class Direction { Increasing = 1, Decreasing = -1 };

// A paged list of the world-space GUI that the player drags with a finger: a quick flick turns
// exactly one page, a slower release settles on the nearest page. A child object "Parent" carries
// the pages and eases towards its target every frame on real time.
//
// Page geometry (a = axis, P = visibleArea[a], d = direction, n = pages):
// - page k sits on the parent at axis position P k d; the list shows page k when the parent's
//   axis position is -P k d;
// - the signed page c is the integer nearest to desiredPosition[a] / P (halves to even): c = k
//   for Decreasing lists, -k for Increasing ones; the page in focus is |c|;
// - the parent's range is [-P (n - 1), 0] for Increasing lists, [0, P (n - 1)] for Decreasing.
// A drag step with no real time elapsed since the previous one keeps the previous velocity.
class SlideList : public StoringComponent {
 public:
  enum class SlideMode { Together = 0 };

  Alignment alignment = Alignment::Horizontal;
  Direction direction = Direction::Decreasing;
  SlideMode slideMode = SlideMode::Together;
  bool blockOneElement = true;
  float depthElementOffset = -1.0f;
  bool matchColliderToVisibleArea = true;
  engine::Ref<ObserverCollider> observerCollider;
  float slideSpeedBase = 5.0f;
  float slideSpeed = 5.0f;
  engine::Vector3 desiredPosition;
  engine::Vector3 currentPosition;
  engine::Vector3 lastTouchPosition;
  engine::Vector3 offset;
  float fingerVelocity = 0.0f;        // world units per second of real time
  float changeFingerVelocity = 30.0f;  // flick threshold
  float fingerDistance = 0.0f;
  int startingFocusedElement = 0;
  float previousTime = 0.0f;
  float realTime = 0.0f;
  float sliderPositionMin = 0.0f;
  float sliderPositionMax = 0.0f;
  bool isMoving = false;

  engine::Event<> BeginMove{"SlideList.BeginMove"};
  engine::Event<int> FocusChange{"SlideList.FocusChange"};
  engine::Event<ListElement&> ElementAdded{"SlideList.ElementAdded"};
  engine::Event<> ListCleared{"SlideList.ListCleared"};

  [[nodiscard]] engine::Vector2 VisibleArea() const { return visibleArea_; }
  void SetVisibleArea(engine::Vector2 area);
  [[nodiscard]] engine::BoxCollider* BoxCol() const { return dynamic_cast<engine::BoxCollider*>(collider.Get()); }
  [[nodiscard]] engine::Transform* Parent() const { return parent_.Get(); }
  [[nodiscard]] const std::vector<engine::Ref<ListElement>>& Elements() const { return elements_; }
  [[nodiscard]] int ElementCount() const { return static_cast<int>(elements_.size()); }

  void AddElement(ListElement& element);
  void ClearList();
  void SetCurrentElement(int element) { SetCurrentElement(element, true); }
  void SetCurrentElement(int element, bool animate);
  // Selects the page next to the page in focus, in the direction's sign.
  void SwitchToElementByOne(int towards);
  [[nodiscard]] int CalculateCurrentElement() const;
  [[nodiscard]] float PositionOutOfBoundsDistance(engine::Vector3 position) const;
  void SetMovementBounds(engine::Vector3 lastElementPosition);
  void CalculateMovementSpeed() { slideSpeed = slideSpeedBase; }
  void SetUpelementsColliders(ListElement& element);
  void DisconnectElementsColliders(ListElement& element);

  void OnBeginMove() { BeginMove.Raise(); }
  void OnFocusChange();
  void OnElementAdded(ListElement& element) { ElementAdded.Raise(element); }
  void OnListCleared() { ListCleared.Raise(); }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  [[nodiscard]] int Axis() const { return intAlignment_; }
  [[nodiscard]] float AxisOf(engine::Vector3 v) const { return Axis() == 1 ? v.y : v.x; }
  void SetAxis(engine::Vector3& v, float value) const { (Axis() == 1 ? v.y : v.x) = value; }
  [[nodiscard]] float PageSize() const { return Axis() == 1 ? visibleArea_.y : visibleArea_.x; }
  [[nodiscard]] float Sign() const { return static_cast<float>(intDirection_); }
  // False while drags are ignored (fewer than two pages with blockOneElement).
  [[nodiscard]] bool Draggable() const { return !blockOneElement || elements_.size() >= 2; }
  [[nodiscard]] bool TouchWorldPoint(const ObserverTouch& touch, engine::Vector3& point) const;
  void Connect(ObserverCollider& target);
  void Disconnect(ObserverCollider& target);
  void HandleDragBegin(ObserverTouch& touch);
  void HandleDragMoving(ObserverTouch& touch);
  void HandleDragEnd(ObserverTouch& touch);
  void Settle();

  engine::Vector2 visibleArea_;
  std::vector<engine::Ref<ListElement>> elements_;
  engine::Ref<engine::Transform> parent_;
  int intAlignment_ = 0;
  int intDirection_ = -1;
};

}  // namespace game
