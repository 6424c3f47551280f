#include "src/run/presentation/value_slider.hpp"

#include <charconv>
#include <cstdio>

namespace game {

namespace {

float Place(float val, float min, float max) { return max != min ? (val - min) / (max - min) : 0.0f; }

// The shortest text that reads back as the same float ("5", "0.05", "2.5").
void ShowNumber(std::string& text, float number) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
  text.assign(digits, end);
}

void ShowTwoDecimals(std::string& text, float number) {
  char digits[48];
  const int length = std::snprintf(digits, sizeof(digits), "%.2f", static_cast<double>(number));
  text.assign(digits, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace

void ValueSlider::SetStartValue(float val, float min, float max) {
  value = Place(val, min, max);
  if (engine::Transform* handle = sliderTrans.Get()) {
    engine::Vector3 local = handle->LocalPosition();
    local.x = minPos + value * (maxPos - minPos);
    handle->SetLocalPosition(local);
  }
  ShowNumber(valueText, val);
}

float ValueSlider::SliderValue(float min, float max) {
  const float result = min + value * (max - min);
  ShowTwoDecimals(valueText, result);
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
    handle->SetPosition({targetPos.x, world.y, world.z});
    targetLocPos = handle->LocalPosition();
    targetLocPos.x = engine::Mathf::Clamp(targetLocPos.x, minPos, maxPos);
    handle->SetLocalPosition(targetLocPos);
    value = Place(targetLocPos.x, minPos, maxPos);
  }
}

}  // namespace game
