/*
 * Moves a slider in two stages: drags and `ScrollToPostoionInX` set `Target`, `Scroll` lets `Pos`
 * chase it, and the transform chases `Pos`. `Awake` records the start position and the carousel
 * layout that `ShowScroller` and `ResetCarousetObjects` restore. `IsMove` runs after `Scroll`, so
 * its flags steer the limits one frame later. A carousel ignores the limits and instead moves
 * objects that pass a limit point into a free slot at the other end.
 */
#include "src/screens/scrollers/scroller_horizontal.hpp"

#include "engine/render/camera.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<ScrollerHorizontal> ScrollerHorizontal::instance_;

namespace {
// These are shares per frame, not per second. `multiply` scales the first two but not `kFollow`.
constexpr float kPosEase = 0.198f;
constexpr float kLimitPull = 0.528f;
constexpr float kOvershoot = 1.5f;
constexpr float kFollow = 0.825f;
constexpr float kMoveThreshold = 0.2f;
}  // namespace

ScrollerHorizontal* ScrollerHorizontal::Instance() { return CachedInstance(instance_); }

void ScrollerHorizontal::Awake() {
  if (!slider.Get()) slider = &GetTransform();
  if (isCarousel) {
    carouselLength = static_cast<int>(carouselObjects.size());
    carouselObjectsDefaultPositions.clear();
    carouselObjectsSortedByX.clear();
    for (const engine::Ref<engine::Transform>& each : carouselObjects) {
      engine::Transform* object = each.Get();
      carouselObjectsDefaultPositions.push_back(object ? object->LocalPosition() : engine::Vector3::Zero());
      carouselObjectsSortedByX.push_back(object);
    }
    // The wrap relies on the whole row being spaced like its first two objects. This must be known
    // before the reset below, which derives the free slots from it.
    if (carouselLength >= 2)
      spaceBetweenCarouselObjects = carouselObjectsDefaultPositions[1].x - carouselObjectsDefaultPositions[0].x;
    ResetCarousetObjects();
  }
  tmp1 = tmp2 = zakladka;
  // Starting both values at the slider's own x keeps the first `Scroll` from moving it.
  Target = Pos = Slider().LocalPosition().x;
  starPosition = Slider().LocalPosition();
  lastPosition = starPosition;
}

bool ScrollerHorizontal::PointerWorld(engine::Vector3& point) const {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  point = camera->ScreenToWorldPoint(engine::Input::MousePosition());
  return true;
}

bool ScrollerHorizontal::CheckIfCorrectTouch(engine::Vector3 vec) const {
  const engine::Vector3 centre = GetTransform().Position() + posStart;
  // The two sizes are half extents: 3 and 2 accept an area 6 wide and 4 high, without its edges.
  // The centre follows the component's own transform, not `slider`.
  return engine::Mathf::Abs(vec.x - centre.x) < widthArea && engine::Mathf::Abs(vec.y - centre.y) < highArea;
}

bool ScrollerHorizontal::CheckIfTouchInArea() const {
  engine::Vector3 point;
  return PointerWorld(point) && CheckIfCorrectTouch(point);
}

void ScrollerHorizontal::ProcessIphoneInput() {
  if (!engine::Input::GetMouseButton(0)) {
    fReadFirstTouch = false;
    deltaMousePosition = 0.0f;
    oldMousePosition = Slider().LocalPosition();
    // Raised every frame the button is up; while the slider still glides, `Update` raises true
    // later in the same frame, and that value stands last.
    OnIgonreButtonsEvent(false);
    return;
  }
  engine::Vector3 point;
  if (!PointerWorld(point) || !CheckIfCorrectTouch(point)) return;
  // The first frame of a touch only stores a reference point. Without it the step would be
  // measured from the slider position stored while the button was up.
  if (!fReadFirstTouch) {
    oldMousePosition = point;
    fReadFirstTouch = true;
    return;
  }
  deltaMousePosition = point.x - oldMousePosition.x;
  oldMousePosition = point;
  // Starts from the slider's present x, not the old `Target`: at x = 2, a pointer step of 5 with
  // speed 0.02 aims at 2.1.
  Target = Slider().LocalPosition().x + deltaMousePosition * scrollSpeed;
}

void ScrollerHorizontal::Scroll() {
  engine::Transform& moving = Slider();
  const engine::Vector3 local = moving.LocalPosition();
  // With `multiply` 1, all values at 0 and `Target` 10, `Pos` becomes 1.98 and the slider reaches
  // 0.825 x 1.98, about 1.63.
  Pos = engine::Mathf::Lerp(Pos, Target, multiply * kPosEase);
  if (!isCarousel) {
    if (isSliderMove) {
      const float pull = multiply * kLimitPull;
      // `Target` is pulled back only after release, so a held drag can go past a limit.
      if (!engine::Input::GetMouseButton(0)) {
        if (local.x <= MaxDownPosition) Target = engine::Mathf::Lerp(Target, MaxDownPosition, pull);
        else if (local.x >= MaxUpPosition) Target = engine::Mathf::Lerp(Target, MaxUpPosition, pull);
      }
      // `tmp1` is the `zakladka` value copied in `Awake`; 2 allows 3 units beyond a limit before
      // `Pos` itself is pulled.
      const float lowest = MaxDownPosition - kOvershoot * tmp1;
      const float highest = MaxUpPosition + kOvershoot * tmp1;
      if (local.x <= lowest) Pos = engine::Mathf::Lerp(Pos, lowest, pull);
      else if (local.x >= highest) Pos = engine::Mathf::Lerp(Pos, highest, pull);
    } else if (isMoved) {
      // Reached when the slider rested during a drag that had moved it; `Target` then goes to the
      // limit at once, not by a share.
      if (local.x <= MaxDownPosition) Target = MaxDownPosition;
      else if (local.x >= MaxUpPosition) Target = MaxUpPosition;
    }
  }
  PositionHelper = {Pos, local.y, local.z};
  moving.SetLocalPosition(engine::Vector3::Lerp(local, PositionHelper, kFollow));
}

void ScrollerHorizontal::IsMove() {
  const engine::Vector3 local = Slider().LocalPosition();
  isSliderMove = engine::Vector3::Distance(local, lastPosition) >= kMoveThreshold;
  if (isSliderMove && engine::Input::GetMouseButton(0)) isMoved = true;
  if (engine::Input::GetMouseButtonUp(0)) isMoved = false;
  lastPosition = local;
}

void ScrollerHorizontal::Update() {
  if (fStop) return;
  ProcessIphoneInput();
  Scroll();
  if (isSliderMove) OnIgonreButtonsEvent(true);
  IsMove();
  if (isCarousel) UpdateCarouseleObjects();
}

void ScrollerHorizontal::SortCarouselObjectsByX() {
  if (carouselObjects.empty()) return;
  std::size_t first = 0;
  float minX = 0.0f;
  for (std::size_t i = 0; i < carouselObjects.size(); ++i) {
    const engine::Transform* object = carouselObjects[i].Get();
    const float x = object ? object->LocalPosition().x : 0.0f;
    if (i == 0 || x < minX) {
      minX = x;
      first = i;
    }
  }
  carouselObjectsSortedByX.resize(carouselObjects.size());
  // Not a full sort: the cyclic order is rotated to begin at the leftmost object. With x values
  // 10, 15, 0, 5 the result starts at the third and reads 0, 5, 10, 15.
  for (std::size_t i = 0; i < carouselObjects.size(); ++i)
    carouselObjectsSortedByX[i] = carouselObjects[(first + i) % carouselObjects.size()].Get();
}

void ScrollerHorizontal::UpdateCarouseleObjects() {
  SortCarouselObjectsByX();
  const engine::Transform* left = leftLimitPoint.Get();
  const engine::Transform* right = rightLimitPoint.Get();
  if (!left || !right) return;
  for (engine::Transform* object : carouselObjectsSortedByX) {
    if (!object || object->Position().x >= left->Position().x) continue;
    // Both free slots shift with each wrap: with objects at 0, 5, 10 and slots -5 and 15, the
    // first object goes to 15 and the slots become 0 and 20.
    object->SetLocalPosition(lastRightPosition);
    lastRightPosition.x += spaceBetweenCarouselObjects;
    lastLeftPosition.x += spaceBetweenCarouselObjects;
  }
  // Runs from the right end so that the outermost object takes the nearest free slot on the left.
  // Objects just wrapped above are tested again at their new place, so the right limit must lie
  // beyond it.
  for (auto it = carouselObjectsSortedByX.rbegin(); it != carouselObjectsSortedByX.rend(); ++it) {
    engine::Transform* object = *it;
    if (!object || object->Position().x <= right->Position().x) continue;
    object->SetLocalPosition(lastLeftPosition);
    lastRightPosition.x -= spaceBetweenCarouselObjects;
    lastLeftPosition.x -= spaceBetweenCarouselObjects;
  }
}

void ScrollerHorizontal::ResetCarousetObjects() {
  if (carouselObjectsDefaultPositions.empty()) return;
  for (std::size_t i = 0; i < carouselObjects.size() && i < carouselObjectsDefaultPositions.size(); ++i)
    if (engine::Transform* object = carouselObjects[i].Get()) object->SetLocalPosition(carouselObjectsDefaultPositions[i]);
  const engine::Vector3 first = carouselObjectsDefaultPositions.front();
  const engine::Vector3 last = carouselObjectsDefaultPositions.back();
  lastLeftPosition = {first.x - spaceBetweenCarouselObjects, 0.0f, first.z};
  lastRightPosition = {last.x + spaceBetweenCarouselObjects, 0.0f, last.z};
}

void ScrollerHorizontal::ShowScroller() {
  SetEnabled(true);
  fStop = false;
  Slider().SetLocalPosition(starPosition);
}

void ScrollerHorizontal::HideScroller() {
  SetEnabled(false);
  fStop = true;
  Target = Pos = (MaxDownPosition + MaxUpPosition) / 2.0f;
  engine::Vector3 local = Slider().LocalPosition();
  local.x = Target;
  Slider().SetLocalPosition(local);
  // Once stopped, `Update` no longer raises the event, so listeners would otherwise keep ignoring
  // buttons.
  OnIgonreButtonsEvent(false);
  if (isCarousel) ResetCarousetObjects();
}

void ScrollerHorizontal::ScrollToPostoionInX(engine::Transform* obj) {
  if (!obj) return;
  deltaMousePosition = 0.0f;
  // For a direct child of an unscaled, unrotated slider this brings the object to x = 0 in the
  // slider's parent: a child at 6 needs the slider at -6.
  Target = -obj->LocalPosition().x;
}

void ScrollerHorizontal::Reset() {
  // All three values are zeroed together, or the next `Scroll` would pull the slider away again.
  Target = Pos = 0.0f;
  Slider().SetLocalPosition(engine::Vector3::Zero());
}

}  // namespace game
