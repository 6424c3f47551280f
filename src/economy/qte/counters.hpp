#pragma once

#include <functional>

#include "engine/engine.hpp"

namespace game::SOCore {
class FloatVariable;
}

namespace game::QTE {

class QTESettings;

// Moves a quick-time event's shared time value until a tap (or, for the one-way counters, until
// the time runs out).
class ICounter {
 public:
  using FinishedCallback = std::function<void()>;

  virtual ~ICounter() = default;
  [[nodiscard]] virtual bool IsCounting() const = 0;
  virtual void StartCounting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback onTimeFinished) = 0;
  virtual void StopCounting() = 0;
};

// Base of the counters. Every frame a counter steps the time value by the unscaled frame time
// (times the section's time multiplier when `useTimerMultipliers`), so it runs in real time
// whatever the game's time scale, slow motion and a paused game included.
class BaseCounter : public engine::Component, public ICounter {
 public:
  [[nodiscard]] bool IsCounting() const override { return isCounting_; }
  void StartCounting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback onTimeFinished) override;
  void StopCounting() override;

  bool useTimerMultipliers = false;

 protected:
  virtual engine::Routine Counting(QTESettings* settings, SOCore::FloatVariable* time,
                                   FinishedCallback onTimeFinished) = 0;
  // This frame's step for the current time value.
  [[nodiscard]] float Step(const QTESettings* settings, float time) const;
  void Finished(const FinishedCallback& onTimeFinished);

 private:
  bool isCounting_ = false;
};

// From `totalTime` down; finishes once below 0.
class CountDown : public BaseCounter {
 protected:
  engine::Routine Counting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback onTimeFinished) override;
};

// From 0 up; finishes once above `totalTime`.
class CountUp : public BaseCounter {
 protected:
  engine::Routine Counting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback onTimeFinished) override;
};

// Back and forth between 0 and `totalTime`, turning once past either end; never finishes.
class CountUpAndDown : public BaseCounter {
 protected:
  engine::Routine Counting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback onTimeFinished) override;
};

// (sin(angle) × 0.5 + 0.5) × `totalTime` with the angle from −π/2 at π / `totalTime` per
// second; never finishes.
class CountSin : public BaseCounter {
 protected:
  engine::Routine Counting(QTESettings* settings, SOCore::FloatVariable* time, FinishedCallback onTimeFinished) override;
};

}  // namespace game::QTE
