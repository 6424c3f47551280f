/*
 * Registers templates for three application-wide objects and builds the start-up component that is
 * told their paths. The templates are stored as functions, so registering creates no objects, and
 * it has to happen before the start-up component asks for them.
 */
#include "content/scenes/singleton_templates.hpp"

#include "content/audio/sound_clips.hpp"
#include "engine/engine.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/instantiate_singletons.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/quality_set.hpp"

namespace content {

using engine::GameObject;

// The sound clips are registered along with the templates, so a sound controller made from its
// template finds them.
void RegisterSingletonTemplates(engine::Engine& engine) {
  RegisterSoundClips(engine);
  engine::Resources& resources = engine.GetResources();
  resources.RegisterTemplate(kSoundControllerTemplate, [] {
    GameObject* root = GameObject::Create("SoundController");
    auto* sound = root->AddComponent<game::SoundController>();
    sound->soundPrefName = "Sound";
    sound->musicPrefName = "Music";
    return root;
  });
  resources.RegisterTemplate(kLoadingSettingsTemplate, [] {
    GameObject* root = GameObject::Create("LoadingSettings");
    root->AddComponent<game::LoadingSettings>();
    return root;
  });
  resources.RegisterTemplate(kQualitySettingsTemplate, [] {
    GameObject* root = GameObject::Create("QualitySettings");
    root->AddComponent<game::QualitySet>();
    return root;
  });
}

void BuildSingletons() {
  auto* singletons = GameObject::Create("InstantiateSingletons")->AddComponent<game::InstantiateSingletons>();
  // The component receives paths, not objects, so it can decide at start-up whether a copy is
  // needed. The constants are the ones used for registering.
  singletons->soundControllerTemplate = kSoundControllerTemplate;
  singletons->loadingSettingsTemplate = kLoadingSettingsTemplate;
  singletons->qualitySettingsTemplate = kQualitySettingsTemplate;
}

}  // namespace content
