/*
 * Starts a voice by stamping the unscaled time, and derives its state and position from that stamp
 * when asked.
 */
#include "engine/audio/audio_source.hpp"

#include <cmath>

#include "engine/core/engine.hpp"

namespace engine {

namespace {
double UnscaledNow() { return static_cast<double>(Engine::Current().GetClock().UnscaledTime()); }
}  // namespace

void AudioSource::Play() {
  if (!clip || !IsActiveAndEnabled()) return;
  clip->CountPlay();
  startedAt_ = UnscaledNow();
  playing_ = true;
}

void AudioSource::Stop() { playing_ = false; }

double AudioSource::Elapsed() const { return UnscaledNow() - startedAt_; }

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip) return false;
  return loop || Elapsed() < static_cast<double>(clip->Length());
}

float AudioSource::Time() const {
  if (!IsPlaying()) return 0.0f;
  const double elapsed = Elapsed();
  const double length = static_cast<double>(clip->Length());
  // A loop of length 2 read after 5 seconds is at 1; a zero length skips fmod, which would give
  // NaN.
  if (loop && length > 0.0) return static_cast<float>(std::fmod(elapsed, length));
  return static_cast<float>(elapsed);
}

}  // namespace engine
