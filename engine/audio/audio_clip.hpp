#pragma once

#include <string>
#include <utility>

namespace engine {

// A sound asset: its name and length. Nothing is decoded; the clip counts how often a voice
// started it, so a host can report what was heard. Registered as a resource by path.
class AudioClip {
 public:
  AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] float Length() const { return length_; }
  // Times a voice started this clip.
  [[nodiscard]] int Plays() const { return plays_; }
  void CountPlay() { ++plays_; }

 private:
  std::string name_;
  float length_ = 0.0f;
  int plays_ = 0;
};

}  // namespace engine
