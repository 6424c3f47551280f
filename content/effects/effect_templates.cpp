/*
 * Describes three explosions in a table, turns each row into a template built by code, and gives a
 * controller one copy of each. BuildEffects instantiates by the same paths that
 * RegisterEffectTemplates registers, so registration has to come first.
 */
#include "content/effects/effect_templates.hpp"

#include "engine/engine.hpp"
#include "engine/render/particle_emitter.hpp"
#include "src/run/presentation/effects_controller.hpp"
#include "src/run/presentation/visual_effect.hpp"

namespace content {

namespace {

using engine::GameObject;

// One template: its resource path, the name of its root object and the duration of its particles.
struct Burst {
  const char* path;
  const char* name;
  float seconds;
};
constexpr Burst kBursts[] = {
    {kBigExplosionPath, "BigExplosion", 1.5f},
    {kSmallExplosionPath, "SmallExplosion", 0.8f},
    {kPlayerExplosionPath, "PlayerExplosion", 1.2f},
};

}  // namespace

void RegisterEffectTemplates(engine::Engine& engine) {
  // Each factory captures its row by value, so it stays usable after this loop has ended.
  for (const Burst& burst : kBursts)
    engine.GetResources().RegisterTemplate(burst.path, [burst] {
      GameObject* root = GameObject::Create(burst.name);
      root->AddComponent<game::VisualEffect>();
      auto* particles = root->AddComponent<engine::ParticleEmitter>();
      particles->duration = burst.seconds;
      // A burst plays once for its duration, 1.5 for the big explosion, and does not repeat.
      particles->loop = false;
      particles->playOnAwake = true;
      return root;
    });
}

void BuildEffects() {
  GameObject* root = GameObject::Create("EffectsController");
  GameObject* templates = GameObject::Create("EffectTemplates", &root->GetTransform());
  // Switched off before the copies are made beneath it, so that their play-on-awake particles do
  // not go off while the scene is built. Copies for use go under the separate instances object,
  // which stays active.
  templates->SetActive(false);
  GameObject* instances = GameObject::Create("EffectInstances", &root->GetTransform());
  auto* effects = root->AddComponent<game::EffectsController>();
  effects->bigEffect = engine::Instantiate(kBigExplosionPath, &templates->GetTransform());
  effects->smallEffect = engine::Instantiate(kSmallExplosionPath, &templates->GetTransform());
  effects->playerCarEffect = engine::Instantiate(kPlayerExplosionPath, &templates->GetTransform());
  effects->instancesParent = &instances->GetTransform();
}

}  // namespace content
