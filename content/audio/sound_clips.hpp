#pragma once

#include <span>

namespace engine {
class Engine;
}

namespace content {

// A shipped sound clip: its resource path and its length in seconds.
struct SoundClipRecord {
  const char* path;
  float lengthSeconds;
};

// Every clip the game loads under "Sounds/", in a fixed order.
std::span<const SoundClipRecord> SoundClips();

// Registers a clip resource for every record.
void RegisterSoundClips(engine::Engine& engine);

}  // namespace content
