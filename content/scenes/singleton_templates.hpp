#pragma once

namespace engine {
class Engine;
}

namespace content {

// Template paths of the application-wide objects; each copy is named after the last segment.
inline constexpr const char* kSoundControllerTemplate = "Singletons/SoundController";
inline constexpr const char* kLoadingSettingsTemplate = "Singletons/LoadingSettings";
inline constexpr const char* kQualitySettingsTemplate = "Singletons/QualitySettings";

// Registers the three templates and the sound clips their voices load.
void RegisterSingletonTemplates(engine::Engine& engine);

// Builds a scene's first object: the start-up component that creates the three objects when
// they do not exist yet.
void BuildSingletons();

}  // namespace content
