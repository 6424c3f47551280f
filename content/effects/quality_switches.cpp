/*
 * Builds a small piece of scenery whose materials, shader, layer and effects are handed to
 * components that adapt them to the device. The asphalt textures are registered separately, under
 * paths that end in the resolution's name. The objects are linked by shared material pointers and
 * by explicit lists, so a new material or effect must also be added to the component meant to
 * handle it.
 */
#include "content/effects/quality_switches.hpp"

#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/texture2d.hpp"
#include "src/foundation/quality/change_textures.hpp"
#include "src/foundation/quality/low_performance_settings.hpp"
#include "src/foundation/quality/performance_switch.hpp"
#include "src/world/quality_switches.hpp"

namespace content {

namespace {

using engine::GameObject;

constexpr int kTextureSize = 8;  // the stand-in's pictures are small

// Makes a new material on each call; two users share one only when they are given the same
// pointer.
std::shared_ptr<engine::Material> MaterialOf(const char* name, const char* shader) {
  auto material = std::make_shared<engine::Material>();
  material->name = name;
  material->shaderName = shader;
  return material;
}

// The emitter loops once it is started, but it does not start by itself.
GameObject* Effect(const char* name, engine::Transform& parent) {
  GameObject* object = GameObject::Create(name, &parent);
  auto* particles = object->AddComponent<engine::ParticleEmitter>();
  particles->loop = true;
  particles->playOnAwake = false;
  return object;
}

}  // namespace

void RegisterQualityTextures(engine::Engine& engine) {
  // The word completes both names: "high" gives the asset path "Tex/Asphalt/high" and the texture
  // name "Asphalt_high".
  for (const char* resolution : {"high", "low"}) {
    auto texture = std::make_shared<engine::Texture2D>(kTextureSize, kTextureSize);
    texture->name = std::string("Asphalt_") + resolution;
    engine.GetResources().RegisterAsset(std::string("Tex/Asphalt/") + resolution, texture);
  }
}

void BuildQualitySwitches() {
  GameObject* scenery = GameObject::Create("Scenery");
  // Shipped without a main texture: the screen's resolution picks it.
  auto asphalt = MaterialOf("Asphalt-Wet", "Reflective/Bumped Specular");
  auto chrome = MaterialOf("Chrome", "Reflective/Diffuse");
  auto glass = MaterialOf("Glass", "Mobile/Bumped Specular");
  GameObject* roadside = GameObject::Create("Roadside", &scenery->GetTransform());
  // The roadside holds the same asphalt pointer that ChangeTextures receives below, so a texture
  // set on that material shows here; a copy would stay without one.
  roadside->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({asphalt, glass});
  GameObject* billboard = GameObject::Create("Billboard", &scenery->GetTransform());
  billboard->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({chrome});
  billboard->AddComponent<game::ChangeShader>();
  billboard->AddComponent<game::ChangeLayer>();
  scenery->AddComponent<game::ChangeTextures>()->materials = {asphalt};
  scenery->AddComponent<game::LowPerformanceSettings>();
  GameObject* highEnd = GameObject::Create("HighEndOnly", &scenery->GetTransform());
  highEnd->AddComponent<game::PerformanceSwitch>()->minimumPerformanceSupporting = game::PerformanceType::High;
  // A child of the object that carries the performance switch, so switching that object off takes
  // the effect with it.
  Effect("Reflections", highEnd->GetTransform());
  auto* costly = scenery->AddComponent<game::TurnOffEffect>();
  // Both effects hang directly from the scenery, so the list is what ties them to TurnOffEffect.
  for (const char* name : {"Spray", "HeatHaze"}) costly->effectsToTurnOff.emplace_back(Effect(name, scenery->GetTransform()));
}

}  // namespace content
