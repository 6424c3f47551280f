#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

// A player of authored animation clips, each with a name, a length and a wrap mode.
//
// - `Play` starts a clip from its beginning and stops the others; without a name it plays the
//   default clip (the first one added).
// - `CrossFade` fades to a clip over `fadeLength` seconds: the others fade out, and a clip that
//   is already the one fading in (or fully in) carries on without a restart.
// - `Blend` fades a clip towards a weight without touching the others.
// - Clips run on game time; a clip that does not loop stops at its length.
// The blend itself is not simulated: the target weights are recorded.
class ClipPlayer : public Component {
 public:
  void AddClip(std::string name, float lengthSeconds, bool loop = false);
  [[nodiscard]] bool HasClip(std::string_view name) const;

  // False when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
  void Stop();

  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] bool IsPlaying(std::string_view name) const;
  // The clip played or faded to last ("" before any).
  [[nodiscard]] const std::string& CurrentClip() const { return current_; }
  [[nodiscard]] float Weight(std::string_view name) const;
  // Times a clip was started from its beginning.
  [[nodiscard]] int StartCount(std::string_view name) const;

 private:
  struct Clip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    bool playing = false;
    double startedAt = 0.0;
    float weight = 0.0f;
    int starts = 0;
  };
  Clip* Find(std::string_view name);
  [[nodiscard]] const Clip* Find(std::string_view name) const;
  void Restart(Clip& clip);
  [[nodiscard]] bool Running(const Clip& clip) const;

  std::vector<Clip> clips_;
  std::string current_;
};

}  // namespace engine
