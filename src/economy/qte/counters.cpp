/*
 * Drives a shared time value with one routine per counter, each giving it a different motion.
 * StartCounting launches the routine, which writes the value once per frame; displays and events
 * read that variable rather than the counter. One-way counters end through Finished, while the
 * others run until StopCounting.
 */
#include "src/economy/qte/counters.hpp"

#include <cmath>
#include <numbers>

#include "src/economy/qte/qte_settings.hpp"
#include "src/foundation/socore/variables.hpp"

namespace game::QTE {

namespace {

constexpr const char* kCountingRoutine = "Counting";

// Without settings a count lasts one second, which also keeps the division in CountSin away from
// zero.
float TotalTime(const QTESettings* settings) { return settings ? settings->TotalTime() : 1.0f; }

}  // namespace

void BaseCounter::StartCounting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback onTimeFinished) {
  if (!time) return engine::Debug::LogError("QTE counter " + GetGameObject().Name() + ": no time value; not counting");
  isCounting_ = true;
  StartRoutine(kCountingRoutine, Counting(settings, time, std::move(onTimeFinished)));
}

// Does not call the finished callback, so a caller that stops the count must do its own finishing.
void BaseCounter::StopCounting() {
  StopAllRoutines();
  isCounting_ = false;
}

float BaseCounter::Step(const QTESettings* settings, float time) const {
  const float multiplier = useTimerMultipliers && settings ? settings->GetMultiplier(time) : 1.0f;
  return engine::Time::UnscaledDeltaTime() * multiplier;
}

void BaseCounter::Finished(const FinishedCallback& onTimeFinished) {
  // Cleared before the callback, so the callback already sees the counter as stopped.
  isCounting_ = false;
  if (onTimeFinished) onTimeFinished();
}

engine::Routine CountDown::Counting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback onTimeFinished) {
  time->SetValue(TotalTime(settings));
  while (time->Value() >= 0.0f) {
    co_await engine::NextFrame{};
    time->SetValue(time->Value() - Step(settings, time->Value()));
  }
  // The value is left slightly below zero by the last step, not reset to 0.
  Finished(onTimeFinished);
}

engine::Routine CountUp::Counting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback onTimeFinished) {
  time->SetValue(0.0f);
  while (time->Value() <= TotalTime(settings)) {
    co_await engine::NextFrame{};
    time->SetValue(time->Value() + Step(settings, time->Value()));
  }
  Finished(onTimeFinished);
}

engine::Routine CountUpAndDown::Counting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback) {
  time->SetValue(0.0f);
  float direction = 1.0f;
  for (;;) {
    co_await engine::NextFrame{};
    time->SetValue(time->Value() + Step(settings, time->Value()) * direction);
    // The direction is set from the side that was passed, not toggled. With a total of 2, a value
    // of 2.05 turns back, and if the next step is too short to return inside, it still heads down.
    if (time->Value() < 0.0f) direction = 1.0f;
    if (time->Value() > TotalTime(settings)) direction = -1.0f;
  }
}

engine::Routine CountSin::Counting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback) {
  const float total = TotalTime(settings);
  // Sine is −1 here, so the value begins at 0. With a total of 2 and no multiplier it reaches 1
  // after one second and 2 after two, then swings back.
  float angle = -std::numbers::pi_v<float> / 2.0f;
  const float angularSpeed = std::numbers::pi_v<float> / total;
  time->SetValue(0.0f);
  for (;;) {
    co_await engine::NextFrame{};
    time->SetValue((std::sin(angle) * 0.5f + 0.5f) * total);
    angle += Step(settings, time->Value()) * angularSpeed;
  }
}

}  // namespace game::QTE
