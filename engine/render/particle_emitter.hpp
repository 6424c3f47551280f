#pragma once

#include "engine/core/component.hpp"

namespace engine {

// A particle emitter as the game drives it: the two emission rates (particles per second and
// per world unit moved), play and stop, the length of one cycle and the time into it. Particles
// are not simulated. A playing emitter's time runs on game time and wraps at `duration` when it
// loops; one that does not loop stops at the end of its cycle. `loop` is read when it starts.
class ParticleEmitter : public Component {
 public:
  float rateOverTime = 10.0f;
  float rateOverDistance = 0.0f;
  float duration = 5.0f;  // seconds
  bool loop = true;
  bool playOnAwake = false;

  void Awake() override;
  void Play();
  void Stop();
  [[nodiscard]] bool IsPlaying() const;
  // Seconds into the cycle; setting it moves the cycle's start.
  [[nodiscard]] float Time() const;
  void SetTime(float seconds);
  // Times the emitter was started.
  [[nodiscard]] int PlayCount() const { return plays_; }

 private:
  [[nodiscard]] double Elapsed() const;

  double startedAt_ = 0.0;
  int plays_ = 0;
  bool playing_ = false;
  bool looping_ = false;  // `loop` when it started
};

}  // namespace engine
