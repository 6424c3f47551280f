/*
 * Converts between a value and a knob position in both directions. SetValue goes from value to
 * position, while Update, during a drag, goes from pointer to position to value; both store
 * sliderValue and finish in ShowValue, which refreshes the label and the scaled object. The touch
 * handlers just switch dragging on and off.
 */
#include "src/screens/widgets/horizontal_slider.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

void HorizontalSlider::Awake() {
  if (engine::Transform* scaled = objectToScale.Get()) targetScale = scaled->LocalScale();
  if (ButtonObserver* area = touchArea.Get()) {
    area->TouchDown.Add(this, [this](engine::Collider*) { moveSlider = true; });
    area->TouchUp.Add(this, [this](engine::Collider*) { moveSlider = false; });
  }
  // Starts at the middle and replaces a sliderValue set before Awake.
  SetValue(0.5f);
}

void HorizontalSlider::SetValue(float value) {
  sliderValue = value;
  engine::Transform* knob = indicator.Get();
  const engine::Transform* left = edgeLeft.Get();
  const engine::Transform* right = edgeRight.Get();
  // Without the knob or an edge the value is still stored and shown; no position is written.
  if (knob && left && right) {
    engine::Vector3 position = knob->Position();
    // With edges at x = -2 and 2, a value of 0.25 puts the knob at -2 + 0.25 * 4 = -1. Its y and z
    // stay.
    position.x = left->Position().x + value * (right->Position().x - left->Position().x);
    knob->SetPosition(position);
  }
  ShowValue();
}

void HorizontalSlider::ShowValue() {
  if (engine::SpriteFont* label = textValue.Get()) label->text = DisplayFormat::P0(sliderValue);
  if (engine::Transform* scaled = objectToScale.Get()) {
    engine::Vector3 scale = scaled->LocalScale();
    // Only x follows the value; with the default minScale and maxScale, both 1, it stays at 1.
    scale.x = engine::Mathf::Lerp(minScale, maxScale, sliderValue);
    scaled->SetLocalScale(scale);
  }
}

void HorizontalSlider::Update() {
  if (!moveSlider) return;
  const engine::Camera* camera = uiCamera.Get();
  engine::Transform* knob = indicator.Get();
  const engine::Transform* left = edgeLeft.Get();
  const engine::Transform* right = edgeRight.Get();
  if (!camera || !knob || !left || !right) return;
  const float leftX = left->Position().x;
  const float rightX = right->Position().x;
  const engine::Vector3 pointer = camera->ScreenToWorldPoint(engine::Input::MousePosition());
  engine::Vector3 position = knob->Position();
  // Min and Max allow the left edge to have the larger x. With left at 2, right at -2 and the
  // pointer at 1, the knob goes to 1 and the value is (1 - 2) / (-2 - 2) = 0.25.
  position.x = engine::Mathf::Clamp(pointer.x, engine::Mathf::Min(leftX, rightX), engine::Mathf::Max(leftX, rightX));
  knob->SetPosition(position);
  // A track of no length reads 0 rather than dividing by zero.
  sliderValue = rightX != leftX ? engine::Mathf::Clamp01((position.x - leftX) / (rightX - leftX)) : 0.0f;
  ShowValue();
}

}  // namespace game
