/*
 * Shows the saved diamond amount and animates changes to it. A change event sets the target, and a
 * routine moves the displayed value there; if the object is inactive, OnEnable starts that routine
 * later from the value still displayed.
 */
#include "src/economy/diamonds.hpp"

#include <cstdint>

#include "engine/ui/text.hpp"
#include "src/foundation/values/values.hpp"
#include "src/screens/format/display_format.hpp"

namespace game {

void Diamonds::Awake() {
  label_ = GetGameObject().GetComponentInChildren<engine::Text>(true);
  // The displayed value starts at −1, so even a saved amount of 0 differs from it and gets written
  // to the label.
  SetValue(Values::diamonds.Value());
  targetValue_ = value_;
  Values::diamonds.OnValueChange.Add(this, &Diamonds::AmountChanged);
  awake_ = true;
}

void Diamonds::OnEnable() {
  // Before Awake the fields hold −1 and 0, which would look like a pending change without the
  // flag.
  if (awake_ && value_ != targetValue_) StartRoutine("Count", Count());
}

void Diamonds::OnDestroy() { Values::diamonds.OnValueChange.Remove(this, &Diamonds::AmountChanged); }

void Diamonds::SetValue(int value) {
  if (value == value_) return;
  value_ = value;
  if (engine::Text* label = label_.Get()) label->text = DisplayFormat::N0(value);
}

void Diamonds::AmountChanged(int value) {
  targetValue_ = value;
  if (GetGameObject().ActiveInHierarchy()) StartRoutine("Count", Count());
}

engine::Routine Diamonds::Count() {
  engine::Transform& placement = GetTransform();
  placement.SetLocalScale(engine::Vector3::One() * kPunchScale);
  // Both ends are fixed for this run and widened to 64 bits so their difference fits. From 100 to
  // 200, a quarter second in, progress is 0.5 and the label shows 150.
  const std::int64_t from = value_;
  const std::int64_t to = targetValue_;
  const float start = engine::Time::RealtimeSinceStartup();
  for (;;) {
    const float progress = engine::Mathf::Clamp01((engine::Time::RealtimeSinceStartup() - start) / kCountSeconds);
    placement.SetLocalScale(engine::Vector3::Lerp(placement.LocalScale(), engine::Vector3::One(), progress));
    // Worked in double so a count across the whole int range cannot overflow.
    SetValue(static_cast<int>(static_cast<double>(from) + static_cast<double>(to - from) * static_cast<double>(progress)));
    // Tested after the update, so the last pass lands exactly on the target and on scale 1.
    if (progress >= 1.0f) break;
    co_await engine::NextFrame{};
  }
}

}  // namespace game
