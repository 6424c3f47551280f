/*
 * Tracks an emitter's playback without a per-frame update: it stores a start time and works out
 * the elapsed time and playing state from the game clock when asked.
 */
#include "engine/render/particle_emitter.hpp"

#include <cmath>

#include "engine/core/engine.hpp"

namespace engine {

namespace {
double GameNow() { return Engine::Current().GetClock().TimePrecise(); }
}  // namespace

void ParticleEmitter::Awake() {
  if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
  if (IsPlaying()) return;
  playing_ = true;
  looping_ = loop;
  startedAt_ = GameNow();
  ++plays_;
}

void ParticleEmitter::Stop() { playing_ = false; }

double ParticleEmitter::Elapsed() const { return GameNow() - startedAt_; }

bool ParticleEmitter::IsPlaying() const {
  // A one-shot ends by elapsed time while playing_ stays true, so Play can start it again without
  // a Stop.
  return playing_ && (looping_ || Elapsed() < static_cast<double>(duration));
}

float ParticleEmitter::Time() const {
  if (!IsPlaying()) return 0.0f;
  const double elapsed = Elapsed();
  // With a duration of 5, 12 elapsed seconds read as 2. The duration test keeps fmod from dividing
  // by zero.
  if (looping_ && duration > 0.0f) return static_cast<float>(std::fmod(elapsed, static_cast<double>(duration)));
  return static_cast<float>(elapsed);
}

void ParticleEmitter::SetTime(float seconds) { startedAt_ = GameNow() - static_cast<double>(seconds); }

}  // namespace engine
