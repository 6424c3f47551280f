/*
 * Writes a number computed from shared variables into a text label. Awake subscribes to the
 * variable and shows the first number; later changes reach UpdateDisplay, which either shows the
 * result at once or starts Count. lastValue_ holds the last settled number, from which the next
 * count starts.
 */
#include "src/foundation/socore/int_display.hpp"

#include <charconv>
#include <cstdint>

#include "src/foundation/util/saturating.hpp"

namespace game::SOCore::UI {

void IntDisplay::Awake() {
  if (autoUpdate && variable) variable->ValueChanged.Add(this, &IntDisplay::UpdateDisplay);
  if (!Ready()) return;
  lastValue_ = FinalNumber();
  Show(lastValue_);
}

void IntDisplay::OnDestroy() {
  // Does not look at autoUpdate, so a subscription made in Awake is dropped even if the flag was
  // turned off since.
  if (variable) variable->ValueChanged.Remove(this, &IntDisplay::UpdateDisplay);
}

void IntDisplay::UpdateDisplay(int /*value*/) {
  if (!Ready()) return;
  if (!animate) {
    lastValue_ = FinalNumber();
    Show(lastValue_);
    return;
  }
  StartRoutine(Count());
}

void IntDisplay::ClearDisplay() {
  if (!Ready()) return;
  lastValue_ = SaturatingAdd(variable->Value(), offset);
  Show(lastValue_);
}

bool IntDisplay::Ready() {
  if (label && variable) return true;
  // Ready is asked on every frame of a count, so the flag keeps the log to one error.
  if (!reported_) {
    engine::Debug::LogError("IntDisplay on " + Name() + " has no " + (variable ? "label" : "variable") +
                            ": nothing is shown");
    reported_ = true;
  }
  return false;
}

int IntDisplay::FinalNumber() const {
  const int factor = multiplier ? multiplier->Value() : 1;
  // 64-bit arithmetic cannot overflow here: 2,000,000,000 x 3 reaches Saturate as 6,000,000,000
  // and comes out as 2,147,483,647.
  return Saturate(static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(variable->Value()) * factor);
}

// The label's text is rebuilt in place, so a running count reuses its buffer.
void IntDisplay::Show(int number) {
  std::string& text = label->text;
  text.assign(prefix);
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
  text.append(digits, end);
}

engine::Routine IntDisplay::Count() {
  const float from = static_cast<float>(lastValue_);
  float t = 0.0f;
  while (t <= 1.0f) {
    if (!Ready()) co_return;
    // The target is computed anew each frame, so a count follows later changes. From 10 to 20 at t
    // = 0.25 the value 12.5 shows as 12.
    Show(SaturatingTruncate(engine::Mathf::Lerp(from, static_cast<float>(FinalNumber()), t)));  // toward zero
    t += engine::Time::UnscaledDeltaTime() * animationSpeed;
    co_await engine::NextFrame{};
  }
  if (!Ready()) co_return;
  lastValue_ = FinalNumber();
  Show(lastValue_);
}

}  // namespace game::SOCore::UI
