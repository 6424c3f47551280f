/*
 * Turns drags of mouse button 0 into moves of `positionHelper`, the goal, and eases the object
 * after it every frame. `Start` has to run first, as it fills `trans_`, the screen band and
 * `pozycje`. While the button is held inside the band, `Scroll` measures the pointer's step and
 * `Update` adds it to the goal. On release `EndScroll` snaps the goal to an item, looks for a
 * flick and raises `OnItemSelected`. The button steps change the same goal, so the easing treats
 * both alike.
 */
#include "src/screens/scrollers/scroller.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<Scroller> Scroller::instance_;

namespace {
constexpr float kDragShare = 0.25f;   // of the signed spacing
constexpr float kFlickSpeed = 10.0f;  // world units per second of game time
// Also a marker: `NajblizszaPozycja` snaps only while `lerpFactor` equals this value, so it must
// differ from `kSnapLerp`.
constexpr float kDragLerp = 8.0f;
constexpr float kSnapLerp = 4.0f;
constexpr float kEaseEpsilon = 0.01f;
}  // namespace

Scroller* Scroller::Instance() { return CachedInstance(instance_); }

void Scroller::Start() {
  trans_ = &GetTransform();
  positionHelper = trans_->LocalPosition();
  InitScrollArea();
  isTaped = false;
  const float first = Axis(trans_->LocalPosition());
  pozycje.assign(static_cast<std::size_t>(itemsCount > 0 ? itemsCount : 0), 0.0f);
  for (std::size_t i = 0; i < pozycje.size(); ++i) {
    // A first position of 0, a spacing of -7 and 3 items give 0, -7, -14.
    pozycje[i] = first + itemsDeltaPosition * static_cast<float>(i);
    if (pozycje[i] > maxPosition) {
      pozycje[i] = maxPosition;
      engine::Debug::LogWarning("Warning: pozycje[i] = maxPosition;");
    }
  }
}

void Scroller::InitScrollArea() {
  const auto w = static_cast<float>(engine::Screen::Width());
  const auto h = static_cast<float>(engine::Screen::Height());
  if (scrollerType == Type::horizontal) {
    // The band limits the direction across the scroll axis: fractions 0.25 to 0.75 on a screen 800
    // high start at 200 and span 400.
    scrollAreaScreenStart = {0.0f, scrollAreaStart * h};
    scrollAreaScreenDimensions = {w, (scrollAreaEnd - scrollAreaStart) * h};
  } else {
    scrollAreaScreenStart = {scrollAreaStart * w, 0.0f};
    scrollAreaScreenDimensions = {(scrollAreaEnd - scrollAreaStart) * w, h};
  }
}

bool Scroller::PointerInBand(engine::Vector3 pointer) const {
  if (scrollerType == Type::horizontal)
    return pointer.y > scrollAreaScreenStart.y && pointer.y < scrollAreaScreenStart.y + scrollAreaScreenDimensions.y;
  return pointer.x > scrollAreaScreenStart.x && pointer.x < scrollAreaScreenStart.x + scrollAreaScreenDimensions.x;
}

engine::Vector3 Scroller::World(engine::Vector3 screen) const {
  const engine::Camera* camera = scrollerCamera.Get();
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

void Scroller::Update() {
  if (!scrollerEnabled || !trans_) return;
  if (engine::Input::GetMouseButton(0)) {
    if (PointerInBand(engine::Input::MousePosition())) Scroll();
  } else {
    EndScroll();
  }
  // On the release frame `EndScroll` has already cleared `isTaped`, so the last drag step is not
  // added to the snapped goal.
  if (isTaped) {
    SetAxis(positionHelper, engine::Mathf::Clamp(Axis(positionHelper) + targetDelta, minPosition, maxPosition));
  }
  const engine::Vector3 position = trans_->LocalPosition();
  if (engine::Vector3::Distance(position, positionHelper) > kEaseEpsilon)
    trans_->SetLocalPosition(engine::Vector3::Lerp(position, positionHelper, engine::Time::DeltaTime() * lerpFactor));
}

void Scroller::StartScroll() {
  const engine::Vector3 pointer = engine::Input::MousePosition();
  moved = false;
  mouseDistance = 0.0f;
  targetDelta = 0.0f;
  isTaped = true;
  lerpFactor = kDragLerp;
  oldmousePosition = pointer;
  startScrollIndex = GetSelectedIndex();
  // `timeElapsed` and `distance` hold the start time and start world x until `EndScroll` turns
  // them into differences.
  timeElapsed = engine::Time::GameTime();
  distance = World(pointer).x;
  startScrollPosition = {pointer.x, pointer.y};
  startScrolltime = engine::Time::GameTime();
}

void Scroller::Scroll() {
  if (!isTaped) StartScroll();
  const engine::Vector3 pointer = engine::Input::MousePosition();
  const float now = Axis(World(pointer));
  // Both screen points are converted through the camera as it stands now, so a camera that has
  // shifted since the last frame adds no step of its own.
  targetDelta = now - Axis(World(oldmousePosition));
  mouseDistance = engine::Mathf::Abs(Axis(World({startScrollPosition.x, startScrollPosition.y, 0.0f})) - now);
  if (!moved && mouseDistance > kDragShare * itemsDeltaPosition) {
    moved = true;
    OnIgnoreButtonsEvent(true);
  }
  oldmousePosition = pointer;
}

void Scroller::EndScroll() {
  if (!isTaped) return;
  mouseDistance = 0.0f;
  isTaped = false;
  moved = false;
  OnIgnoreButtonsEvent(false);
  SetAxis(positionHelper, NajblizszaPozycja(Axis(positionHelper)));
  const engine::Vector3 pointer = engine::Input::MousePosition();
  // Reads where the object is, not its goal: only a drag that has not yet brought it nearer to
  // another item can count as a flick. Moving 2 units right in 0.1 s is a speed of 20, above 10,
  // and selects the previous item.
  if (GetSelectedIndex() == startScrollIndex) {
    timeElapsed = engine::Time::GameTime() - timeElapsed;
    distance = World(pointer).x - distance;
    const float speed = distance / timeElapsed;  // +-infinity or NaN at time scale 0, as the carousel reads it
    if (speed > kFlickSpeed && startScrollIndex > 0) SetSliderPos(startScrollIndex - 1);
    if (speed < -kFlickSpeed && startScrollIndex < itemsCount - 1) SetSliderPos(startScrollIndex + 1);
  }
  // A flick has already raised the event in `SetSliderPos`, so listeners get the same index twice.
  if (const int target = GetTargetIndex(); target < itemsCount) OnItemSelected.Raise(target);
  endScrollPosition = {pointer.x, pointer.y};
  endScrolltime = engine::Time::GameTime();
}

float Scroller::NajblizszaPozycja(float a) {
  // Changing `lerpFactor` lets this snap once per drag; a further call, or an empty table, returns
  // `a` unchanged.
  if (lerpFactor != kDragLerp || pozycje.empty()) return a;
  lerpFactor = kSnapLerp;
  return pozycje[static_cast<std::size_t>(NearestIndex(a))];
}

int Scroller::NearestIndex(float v) const {
  int best = 0;
  float bestGap = 0.0f;
  for (std::size_t i = 0; i < pozycje.size(); ++i) {
    // With positions 0, -7, -14 and v = -10 the gaps are 10, 3 and 4, giving index 1. A tie keeps
    // the lower index, and an empty table gives 0.
    const float gap = engine::Mathf::Abs(engine::Mathf::Abs(v) - engine::Mathf::Abs(pozycje[i]));
    if (i == 0 || gap < bestGap) {
      best = static_cast<int>(i);
      bestGap = gap;
    }
  }
  return best;
}

int Scroller::GetSelectedIndex() const {
  return NearestIndex(Axis(trans_ ? trans_->LocalPosition() : GetTransform().LocalPosition()));
}

int Scroller::GetTargetIndex() const { return NearestIndex(Axis(positionHelper)); }

void Scroller::SetSliderPos(int i) {
  if (i < 0 || i >= static_cast<int>(pozycje.size())) return;  // no item there
  SetAxis(positionHelper, pozycje[static_cast<std::size_t>(i)]);
  if (const int target = GetTargetIndex(); target >= 0 && target < itemsCount) OnItemSelected.Raise(target);
}

void Scroller::MoveSlider(int delta) {
  if (itemsCount <= 0) return;
  // Counts from the goal, not from the item now in view, so two quick presses move two items.
  SetSliderPos(engine::Mathf::Clamp(GetTargetIndex() + delta, 0, itemsCount - 1));
}

void Scroller::MoveLeft() { MoveSlider(-1); }

void Scroller::MoveRight() { MoveSlider(1); }

void Scroller::SetSliderPosImmediately(int i) {
  if (i < 0 || i >= static_cast<int>(pozycje.size()) || !trans_) return;
  // The goal moves along with the object; otherwise the next `Update` would ease it back.
  SetAxis(positionHelper, pozycje[static_cast<std::size_t>(i)]);
  trans_->SetLocalPosition(positionHelper);
  OnItemSelected.Raise(GetTargetIndex());
}

}  // namespace game
