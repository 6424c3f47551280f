/*
 * Lays pages along one axis of a carrier object and slides that carrier to bring a page into view.
 * Drags and page selection set desiredPosition, and Update eases the carrier towards it, except
 * that an unanimated selection moves the carrier at once. While a drag is on, isMoving holds back
 * the final snap and the focus events in Update. Awake must run before pages are added because it
 * creates the carrier, and the visible area must be set by then because page positions are
 * computed from it on adding.
 */
#include "src/touchui/slide_list.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"
#include "src/foundation/util/util.hpp"

namespace game {

void SlideList::Awake() {
  InitComponentVariables();
  engine::GameObject* carrier = engine::GameObject::Create("Parent", &GetTransform());
  carrier->GetTransform().SetLocalPosition(engine::Vector3::Zero());
  parent_ = &carrier->GetTransform();
  // Alignment and direction are read here once; changing the public fields afterwards has no
  // effect on the layout.
  intAlignment_ = alignment == Alignment::Vertical ? 1 : 0;
  intDirection_ = direction == Direction::Increasing ? 1 : -1;
}

void SlideList::SetVisibleArea(engine::Vector2 area) {
  visibleArea_ = area;
  if (!matchColliderToVisibleArea) return;
  if (engine::BoxCollider* box = BoxCol()) {
    box->size = {area.x, area.y, 0.0f};
    box->center = engine::Vector3::Zero();
  }
}

void SlideList::Start() {
  observerCollider = GetGameObject().GetComponent<ObserverCollider>();
  // Lets drags on the list's own collider move it; the colliders of pages are connected as each
  // page is added.
  if (ObserverCollider* own = observerCollider.Get()) Connect(*own);
  OnFocusChange();
}

void SlideList::Connect(ObserverCollider& target) {
  target.BeginMove.Add(this, &SlideList::HandleDragBegin);
  target.Moving.Add(this, &SlideList::HandleDragMoving);
  target.EndMove.Add(this, &SlideList::HandleDragEnd);
}

void SlideList::Disconnect(ObserverCollider& target) {
  target.BeginMove.Remove(this, &SlideList::HandleDragBegin);
  target.Moving.Remove(this, &SlideList::HandleDragMoving);
  target.EndMove.Remove(this, &SlideList::HandleDragEnd);
}

// The result is signed: with pages of 10, a position of -19 gives -2, which is page 2 of an
// Increasing list. Before a visible area is set the page size is 0, and the early return avoids
// dividing by it.
int SlideList::CalculateCurrentElement() const {
  const float page = PageSize();
  if (page == 0.0f) return 0;
  return engine::Mathf::RoundToInt(AxisOf(desiredPosition) / page);
}

void SlideList::OnFocusChange() { FocusChange.Raise(std::abs(CalculateCurrentElement())); }

void SlideList::Update() {
  // Reset every frame, so a lasting change of speed belongs in slideSpeedBase.
  slideSpeed = slideSpeedBase;
  engine::Transform* carrier = parent_.Get();
  if (!carrier) return;
  const float now = engine::Time::RealtimeSinceStartup();
  const engine::Vector3 local = carrier->LocalPosition();
  const float gap = std::abs(AxisOf(local) - AxisOf(desiredPosition));
  if (gap > 0.05f) {
    // The share of the gap covered grows with the time since the last update: 0.02 s at speed 5
    // covers a tenth of it.
    currentPosition = engine::Vector3::Lerp(local, desiredPosition, (now - realTime) * slideSpeed);
  } else if (!isMoving) {
    // Easing by shares would never quite arrive, so the last 0.05 units are closed in one go.
    // During a drag the carrier is left where it is.
    currentPosition = desiredPosition;
  }
  // Raised on every frame spent near the target, also when the page is the same as before, so
  // listeners must cope with repeats.
  if (gap < 10.0f && !isMoving) OnFocusChange();
  realTime = now;
  if (carrier->LocalPosition() != currentPosition) carrier->SetLocalPosition(currentPosition);
}

// Leaves the point untouched when it returns false, so a drag start without a main camera keeps
// the old reference point.
bool SlideList::TouchWorldPoint(const ObserverTouch& touch, engine::Vector3& point) const {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  point = camera->ScreenToWorldPoint(touch.LastPos);
  return true;
}

void SlideList::HandleDragBegin(ObserverTouch& touch) {
  if (!Draggable() || !TouchWorldPoint(touch, lastTouchPosition)) return;
  previousTime = engine::Time::RealtimeSinceStartup();
  fingerVelocity = 0.0f;  // a new drag settles on its own speed, not the last flick's
  isMoving = true;
  // A flick is counted from this page, not from wherever the drag has carried the list by the time
  // of release.
  startingFocusedElement = CalculateCurrentElement();
  OnBeginMove();
}

void SlideList::HandleDragMoving(ObserverTouch& touch) {
  engine::Vector3 point;
  if (!Draggable() || !TouchWorldPoint(touch, point)) return;
  const float step = AxisOf(point - lastTouchPosition);
  offset = engine::Vector3::Zero();
  SetAxis(offset, step);
  // Only the target follows the finger; the carrier catches up in Update.
  SetAxis(desiredPosition, AxisOf(desiredPosition) + step);
  const float now = engine::Time::RealtimeSinceStartup();
  // The velocity is that of the latest step alone, and Settle judges the flick by it.
  if (now - previousTime > 0.0f) fingerVelocity = step / (now - previousTime);
  fingerDistance += step;
  previousTime = now;
  lastTouchPosition = point;
}

void SlideList::HandleDragEnd(ObserverTouch&) {
  if (!Draggable()) return;
  Settle();
  isMoving = false;
  fingerDistance = 0.0f;
}

// Chooses where a released list comes to rest. A position beyond either end returns to that end
// whatever the velocity; otherwise a flick picks the neighbour of the starting page, and a slow
// release keeps the nearest page.
void SlideList::Settle() {
  int page = CalculateCurrentElement();
  const float at = AxisOf(desiredPosition);
  if (at < sliderPositionMin) {
    SetAxis(desiredPosition, sliderPositionMin);
    return;
  }
  if (at > sliderPositionMax) {
    SetAxis(desiredPosition, sliderPositionMax);
    return;
  }
  if (std::abs(fingerVelocity) > changeFingerVelocity) {
    const int s = fingerVelocity >= 0.0f ? 1 : -1;
    const int q = -intDirection_ >= 0 ? 1 : -1;
    // Multiplying by q makes the signed page a plain index for the clamp, and the second q
    // restores the sign. In an Increasing list of 3 pages of 10, a flick at -40 from signed page
    // -1 gives -2, index 2 within 0..2, back to -2 and so position -20.
    page = q * std::clamp(q * (startingFocusedElement + s), 0, std::max(ElementCount() - 1, 0));
  }
  SetAxis(desiredPosition, PageSize() * static_cast<float>(page));
}

void SlideList::AddElement(ListElement& element) {
  engine::Transform* carrier = parent_.Get();
  if (!carrier) return;
  element.GetTransform().SetParent(carrier);
  engine::Vector3 v{0.0f, 0.0f, depthElementOffset};
  // The count before insertion is the new page's index: the third page of 10 lands at 20 when
  // Increasing, at -20 when Decreasing.
  SetAxis(v, PageSize() * static_cast<float>(elements_.size()) * Sign());
  // The carrier moves opposite to the pages, so its range ends at the negated position of the
  // newest page: -20 to 0 for a page at 20, 0 to 20 for one at -20.
  if (intDirection_ > 0) {
    sliderPositionMin = -AxisOf(v);
    sliderPositionMax = 0.0f;
  } else {
    sliderPositionMin = 0.0f;
    sliderPositionMax = -AxisOf(v);
  }
  elements_.emplace_back(&element);
  // Set after the reparenting, since the position is meant relative to the carrier.
  element.GetTransform().SetLocalPosition(v);
  Util::MoveToLayer(element.GetTransform(), GetGameObject().Layer());
  SetUpelementsColliders(element);
  // Raised last, when the page is placed, counted and connected.
  OnElementAdded(element);
}

// A touch reports to the one collider it began on, so a drag that starts on something inside a
// page reaches the list only through these connections.
void SlideList::SetUpelementsColliders(ListElement& element) {
  for (ObserverCollider* target : element.GetGameObject().GetComponentsInChildren<ObserverCollider>(true)) Connect(*target);
}

void SlideList::DisconnectElementsColliders(ListElement& element) {
  for (ObserverCollider* target : element.GetGameObject().GetComponentsInChildren<ObserverCollider>(true))
    Disconnect(*target);
}

void SlideList::SetCurrentElement(int element, bool animate) {
  // The inner max keeps the clamp's upper bound from falling below the lower one when the list is
  // empty.
  element = std::clamp(element, 0, std::max(ElementCount() - 1, 0));
  // Page 2 of a Decreasing list with pages of 10 gives -10 x 2 x -1 = 20.
  SetAxis(desiredPosition, -PageSize() * static_cast<float>(element) * Sign());
  OnBeginMove();
  if (animate) return;
  SetAxis(currentPosition, AxisOf(desiredPosition));
  if (engine::Transform* carrier = parent_.Get()) carrier->SetLocalPosition(currentPosition);
  OnFocusChange();
}

// Counts from the target position, not the carrier's, so a second call during the slide goes one
// page further. At either end the clamp keeps the same page.
void SlideList::SwitchToElementByOne(int towards) {
  const int focused = std::abs(CalculateCurrentElement());
  SetCurrentElement(focused + (towards >= 0 ? 1 : -1), true);
}

float SlideList::PositionOutOfBoundsDistance(engine::Vector3 position) const {
  const float at = AxisOf(position);
  if (at < sliderPositionMin) return sliderPositionMin - at;
  if (at > sliderPositionMax) return at - sliderPositionMax;
  return 0.0f;
}

// Works for both directions by the sign of the last page's position: -20 gives the range 0 to 20,
// and 20 gives -20 to 0.
void SlideList::SetMovementBounds(engine::Vector3 lastElementPosition) {
  const float last = AxisOf(lastElementPosition);
  sliderPositionMin = std::min(-last, 0.0f);
  sliderPositionMax = std::max(-last, 0.0f);
}

void SlideList::ClearList() {
  for (const auto& page : elements_)
    if (ListElement* element = page.Get()) engine::Destroy(&element->GetGameObject());
  SetAxis(currentPosition, 0.0f);
  // Both positions are reset; otherwise Update would ease the emptied carrier back to the old
  // page.
  SetAxis(desiredPosition, 0.0f);
  elements_.clear();
  if (engine::Transform* carrier = parent_.Get()) carrier->SetLocalPosition(currentPosition);
  OnListCleared();
}

}  // namespace game
