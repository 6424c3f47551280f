/*
 * Turns a drag of the handle into a value from 0 to 1 and a label. A press starts FollowRoutine,
 * which moves the handle and updates value at the end of each frame; a release stops it.
 * SliderValue maps value onto a range when called, and it, not the drag, refreshes the label.
 */
#include "src/run/presentation/value_slider.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "src/touchui/touch_observer.hpp"

namespace game {

namespace {

// 5 in 0..10 gives 0.5. The input isn't clamped, so 12 gives 1.2.
float Place(float val, float min, float max) { return max != min ? (val - min) / (max - min) : 0.0f; }

}  // namespace

void ValueSlider::Awake() {
  if (ButtonObserver* handle = button.Get()) {
    handle->TouchDown.Add(this, [this](engine::Collider* source) { HandleTouchDown(source); });
    handle->TouchUp.Add(this, [this](engine::Collider* source) { HandleTouchUp(source); });
  }
}

// The label is laid out again only when its text changes.
void ValueSlider::Show(const char* text, std::size_t length) {
  engine::SpriteFont* label = valueText.Get();
  if (!label || std::string_view(label->text) == std::string_view(text, length)) return;
  label->text.assign(text, length);
  label->Commit();
}

void ValueSlider::SetStartValue(float val, float min, float max) {
  value = Place(val, min, max);
  if (engine::Transform* handle = sliderTrans.Get()) {
    engine::Vector3 local = handle->LocalPosition();
    // With bounds -2 and 2, a value of 0.5 puts the handle at 0.
    local.x = minPos + value * (maxPos - minPos);
    handle->SetLocalPosition(local);
  }
  // The shortest text that reads back as the same float ("5", "0.05", "2.5").
  char digits[32];
  Show(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof(digits), val).ptr - digits));
}

float ValueSlider::SliderValue(float min, float max) {
  const float result = min + value * (max - min);
  char digits[48];
  const int length = std::snprintf(digits, sizeof(digits), "%.2f", static_cast<double>(result));
  // snprintf returns the length the full text needs, or a negative number on failure, so the
  // length is capped to the buffer and a failure shows empty text.
  Show(digits, length > 0 ? std::min(static_cast<std::size_t>(length), sizeof(digits) - 1) : 0);
  return result;
}

void ValueSlider::HandleTouchDown(engine::Collider*) { StartRoutine("FollowRoutine", FollowRoutine()); }

void ValueSlider::HandleTouchUp(engine::Collider*) { StopRoutine("FollowRoutine"); }

engine::Routine ValueSlider::FollowRoutine() {
  for (;;) {
    co_await engine::EndOfFrame{};
    engine::Camera* camera = cam.Get();
    engine::Transform* handle = sliderTrans.Get();
    if (!camera || !handle) continue;
    targetPos = camera->ScreenToWorldPoint(engine::Input::MousePosition());
    const engine::Vector3 world = handle->Position();
    // The pointer moves world x alone, but the bounds are in local space, so the position is set
    // first, then read back as local and clamped.
    handle->SetPosition({targetPos.x, world.y, world.z});
    targetLocPos = handle->LocalPosition();
    targetLocPos.x = engine::Mathf::Clamp(targetLocPos.x, minPos, maxPos);
    handle->SetLocalPosition(targetLocPos);
    value = Place(targetLocPos.x, minPos, maxPos);
  }
}

}  // namespace game
