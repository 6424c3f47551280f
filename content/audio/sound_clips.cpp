/*
 * Holds a constant table of sound paths and lengths, exposes it as a read-only view, and registers
 * one AudioClip per row with the engine's resources under the row's full path.
 */
#include "content/audio/sound_clips.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/engine.hpp"

namespace content {

namespace {
constexpr std::array<SoundClipRecord, 15> kClips{{
    {"Sounds/click", 0.15f},
    {"Sounds/empty", 0.15f},
    {"Sounds/inAppFail", 0.6f},
    {"Sounds/inAppSuccesful", 1.1f},
    {"Sounds/powerup", 0.8f},
    {"Sounds/takeAmmo", 0.35f},
    {"Sounds/Crashs/crashHard1", 1.4f},
    {"Sounds/Crashs/crashHard2", 1.2f},
    {"Sounds/Crashs/crashHard3", 1.3f},
    {"Sounds/Crashs/crashLight1", 0.7f},
    {"Sounds/Crashs/crashLight2", 0.6f},
    {"Sounds/Crashs/crashLight3", 0.8f},
    {"Sounds/drift", 1.8f},
    {"Sounds/engine", 2.0f},
    {"Sounds/traffic", 2.5f},
}};
}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const SoundClipRecord> SoundClips() { return kClips; }

void RegisterSoundClips(engine::Engine& engine) {
  for (const SoundClipRecord& record : kClips) {
    const std::string_view path(record.path);
    // Takes the text after the last slash: "Sounds/Crashs/crashHard1" becomes "crashHard1".
    // Without a slash the whole path would be kept, because npos + 1 wraps to 0.
    const std::string name(path.substr(path.rfind('/') + 1));
    engine.GetResources().RegisterAsset(std::string(path), std::make_shared<engine::AudioClip>(name, record.lengthSeconds));
  }
}

}  // namespace content
