#pragma once

#include <cstdint>

namespace engine {

// The virtual clock the host drives. Nothing here reads the wall clock, so runs repeat exactly.
//
// - game time advances by the frame length times the time scale (the frame length is capped at
//   `kMaximumFrameLength` first, so a stalled host cannot ask for a flood of physics steps);
// - unscaled time and real time advance by the frame length; real time is the host's, not the
//   wall clock's;
// - physics steps of `fixedDeltaTime` catch up with game time; during a step, game time and the
//   frame length read as the step's;
// - the smoothed frame length is game time too: an exponential average of the capped frame
//   length with factor `kSmoothingFactor` (new = old + factor * (sample - old)), times the frame's
//   time scale. Under a steady scale that is the average of the scaled frame length; a change of
//   scale counts at once, so a pause (scale 0) reads 0 and freezes what moves by it.
// Sums are kept in double so that long runs do not drift; readers get floats.
class Clock {
 public:
  static constexpr float kMaximumFrameLength = 1.0f / 3.0f;
  static constexpr float kSmoothingFactor = 0.2f;
  static constexpr float kDefaultFixedDeltaTime = 0.02f;

  void BeginFrame(float frameSeconds);
  // Starts the next physics step when one is due; false when game time is caught up.
  bool BeginFixedStep();
  void EndFixedStep();

  [[nodiscard]] float Time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  [[nodiscard]] double TimePrecise() const { return inFixedStep_ ? fixedTime_ : time_; }
  [[nodiscard]] float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  [[nodiscard]] float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
  [[nodiscard]] float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  [[nodiscard]] float RealtimeSinceStartup() const { return static_cast<float>(realtime_); }
  [[nodiscard]] double RealtimePrecise() const { return realtime_; }
  [[nodiscard]] float FixedTime() const { return static_cast<float>(fixedTime_); }
  [[nodiscard]] float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  [[nodiscard]] float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  [[nodiscard]] float SmoothDeltaTime() const { return smoothDeltaTime_; }
  [[nodiscard]] std::int64_t FrameCount() const { return frameCount_; }
  [[nodiscard]] std::int64_t FixedStepCount() const { return fixedStepCount_; }
  [[nodiscard]] bool InFixedStep() const { return inFixedStep_; }

 private:
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double realtime_ = 0.0;
  double fixedTime_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = kDefaultFixedDeltaTime;
  float timeScale_ = 1.0f;
  float smoothFrameLength_ = 0.0f;  // before the time scale
  float smoothDeltaTime_ = 0.0f;
  std::int64_t frameCount_ = 0;
  std::int64_t fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
