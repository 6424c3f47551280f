/*
 * Records which named clips run and at what weight, and works out from game time whether they
 * still do. Starting a clip stamps it with the current time and nothing ticks afterwards; Running
 * later compares the clock with that stamp. Play and CrossFade start clips through Restart, which
 * also moves current_, while Blend starts a clip itself and leaves current_ alone.
 */
#include "engine/animation/clip_player.hpp"

#include "engine/core/engine.hpp"

namespace engine {

namespace {
double GameNow() { return Engine::Current().GetClock().TimePrecise(); }
}  // namespace

// Adding may reallocate clips_, so a pointer from Find must not be kept across it. Of two clips
// with one name, Find sees the first.
void ClipPlayer::AddClip(std::string name, float lengthSeconds, bool loop) {
  Clip clip;
  clip.name = std::move(name);
  clip.length = lengthSeconds;
  clip.loop = loop;
  clips_.push_back(std::move(clip));
}

ClipPlayer::Clip* ClipPlayer::Find(std::string_view name) {
  for (Clip& clip : clips_)
    if (clip.name == name) return &clip;
  return nullptr;
}

const ClipPlayer::Clip* ClipPlayer::Find(std::string_view name) const {
  for (const Clip& clip : clips_)
    if (clip.name == name) return &clip;
  return nullptr;
}

bool ClipPlayer::HasClip(std::string_view name) const { return Find(name) != nullptr; }

void ClipPlayer::Restart(Clip& clip) {
  clip.playing = true;
  clip.startedAt = GameNow();
  clip.weight = 1.0f;
  ++clip.starts;
  if (current_ != clip.name) current_ = clip.name;
}

// The playing flag stays set past the end of a clip that does not loop, so time decides: a clip of
// length 2 started at 10 runs at 11.9 but not at 12.
bool ClipPlayer::Running(const Clip& clip) const {
  if (!clip.playing) return false;
  return clip.loop || GameNow() - clip.startedAt < static_cast<double>(clip.length);
}

bool ClipPlayer::Play() { return !clips_.empty() && Play(clips_.front().name); }

bool ClipPlayer::Play(std::string_view name) {
  Clip* clip = Find(name);
  if (!clip) return false;
  for (Clip& other : clips_) {
    other.playing = false;
    other.weight = 0.0f;
  }
  Restart(*clip);
  return true;
}

void ClipPlayer::CrossFade(std::string_view name, float) {
  Clip* clip = Find(name);
  if (!clip) return;
  for (Clip& other : clips_) {
    if (&other == clip) continue;
    other.playing = false;
    other.weight = 0.0f;
  }
  // A clip started by Blend is not current_, so fading to it restarts it, as does fading to one
  // that has run out.
  if (current_ == clip->name && Running(*clip)) return;
  Restart(*clip);
}

void ClipPlayer::Blend(std::string_view name, float targetWeight, float) {
  Clip* clip = Find(name);
  if (!clip) return;
  if (!Running(*clip)) {
    clip->playing = true;
    clip->startedAt = GameNow();
    ++clip->starts;
  }
  clip->weight = targetWeight;
}

void ClipPlayer::Stop() {
  for (Clip& clip : clips_) {
    clip.playing = false;
    clip.weight = 0.0f;
  }
}

bool ClipPlayer::IsPlaying() const {
  for (const Clip& clip : clips_)
    if (Running(clip)) return true;
  return false;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  const Clip* clip = Find(name);
  return clip && Running(*clip);
}

float ClipPlayer::Weight(std::string_view name) const {
  const Clip* clip = Find(name);
  return clip ? clip->weight : 0.0f;
}

int ClipPlayer::StartCount(std::string_view name) const {
  const Clip* clip = Find(name);
  return clip ? clip->starts : 0;
}

}  // namespace engine
