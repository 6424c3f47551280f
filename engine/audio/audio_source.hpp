#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

// A voice: one playback channel holding one clip, with a volume, a pitch and a loop flag.
//
// - `Play` starts the clip from the beginning, even when it is already playing.
// - The play position runs on unscaled time, so pausing the game (time scale 0) does not stop
//   a voice; the pitch changes the sound, not the position's rate.
// - A voice that does not loop ends when the position reaches the clip's length; a looping one
//   wraps.
// - A voice without a clip is silent: `Play` does nothing.
// - A voice follows its object: `Play` does nothing while the object is inactive (itself or a
//   parent) or the voice is disabled, and switching it off stops it.
// The position is computed when read, so a voice costs nothing per frame.
class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;  // a resource; owned by the registry
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;

  void Play();
  void Stop();
  void OnDisable() override { Stop(); }
  [[nodiscard]] bool IsPlaying() const;
  // Seconds into the clip; 0 when stopped.
  [[nodiscard]] float Time() const;

 private:
  [[nodiscard]] double Elapsed() const;

  double startedAt_ = 0.0;  // unscaled time of the last Play
  bool playing_ = false;
};

}  // namespace engine
