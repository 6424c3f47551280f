/*
 * Each element places itself along the path and remembers its rotation, which Offset later uses to
 * find where the pin stands. Its state is derived by comparing the current level with its own, and
 * the state selects a colour from the palette. Stage points add three marks on top of that, and
 * the pin takes its colour once on waking. Without a palette asset, the default MapColors apply.
 */
#include "src/screens/map/map_element.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

namespace {

void Paint(const engine::Ref<engine::Image>& image, engine::Color color) {
  if (engine::Image* each = image.Get()) each->color = color;
}

void Show(const engine::Ref<engine::Image>& image, bool shown) {
  if (engine::Image* each = image.Get()) each->SetEnabled(shown);
}

}  // namespace

void MapElement::Awake() { rect_ = GetGameObject().GetComponent<engine::RectTransform>(); }

// The length is half the element: it is added once to reach the centre and again to reach the end.
// From (0, 0) with direction (3, 4) and length 10, the centre is (6, 8) and the returned end is
// (12, 16).
engine::Vector2 MapElement::SetElement(engine::Vector2 startPosition, engine::Vector2 direction,
                                       engine::Quaternion& lastRotation) {
  const engine::Vector2 unit = direction.Normalized();  // zero for a zero direction
  const engine::Vector2 centre = startPosition + unit * length;
  if (engine::RectTransform* rect = rect_.Get()) rect->SetAnchoredPosition(centre);
  // Avoids dividing by zero. A direction without width takes over the previous element's rotation
  // and leaves the transform unturned.
  if (direction.x != 0.0f) {
    // The factor turns radians into degrees, so a slope of 1 gives 45. The angle is stored even
    // when the element may not rotate, because the pin still follows it.
    rotation_ = engine::Quaternion::Euler(0.0f, 0.0f, engine::Mathf::Atan(direction.y / direction.x) * 57.29578f);
    lastRotation = rotation_;
    if (rotateable) GetTransform().SetLocalRotation(rotation_);
  } else {
    rotation_ = lastRotation;
  }
  return centre + unit * length;
}

void MapElement::SetState(int currentLevel, int index) {
  if (currentLevel < index) {
    SetState(State::future);
  } else if (currentLevel == index) {
    SetState(State::current);
  } else {
    SetState(State::passed);
  }
}

engine::Color MapElement::ColorOf(State state) const {
  const MapColors palette = colors ? *colors : MapColors{};
  switch (state) {
    case State::future: return palette.elementFuture;
    case State::current: return palette.elementCurrent;
    case State::passed: return palette.elementPassed;
  }
  // Reached only by a value outside the three states.
  return palette.elementFuture;
}

void MapElement::SetState(State state) {
  state_ = state;
  Paint(image, ColorOf(state));
}

// Turns the upward direction with the path, so the pin stands square to it. At 30 degrees an
// offset of 40 gives about (-20, 34.6).
engine::Vector2 MapElement::Offset() const {
  const engine::Vector3 up = rotation_ * engine::Vector3::Up();
  return engine::Vector2{up.x, up.y} * offset;
}

// Each mark has a fixed colour, whatever the state; the state decides which single mark is
// visible, while the base image is coloured by it.
void MapPoint::SetState(State state) {
  MapElement::SetState(state);
  Paint(fill, ColorOf(State::current));
  Paint(questionmark, ColorOf(State::future));
  Paint(checkmark, ColorOf(State::passed));
  Show(fill, state == State::current);
  Show(questionmark, state == State::future);
  Show(checkmark, state == State::passed);
}

void PlayerPin::Awake() {
  if (engine::Image* each = image.Get()) each->color = colors ? colors->player : MapColors{}.player;
}

}  // namespace game
