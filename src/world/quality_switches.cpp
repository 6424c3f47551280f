/*
 * Three one-time adjustments made at Start to an object's layer, its materials' shader or the
 * active state of listed objects. Only ChangeLayer reads the device class, and a later change of
 * that class does not move the object again.
 */
#include "src/world/quality_switches.hpp"

#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "src/run/track/object_tree.hpp"
#include "src/world/quality_set.hpp"

namespace game {

void ChangeLayer::Start() {
  const std::string& name = QualitySet::DevicePerformance == PerformanceType::Low ? lowQualityLayerName : highQualityLayerName;
  const int layer = engine::LayerMask::NameToLayer(name);
  // A negative index means no such layer; the object then stays where it is.
  if (layer >= 0) GetGameObject().SetLayer(layer);
}

void ChangeShader::Start() {
  engine::Renderer* renderer = GetGameObject().GetComponent<engine::Renderer>();
  if (!renderer) return;
  const engine::Shader* shader =
      engine::Engine::Current().GetModule<engine::RenderSettings>().FindShader("Mobile/Bumped Specular");
  if (!shader) return;
  // The materials are shared, so other renderers using them change as well.
  for (const auto& material : renderer->SharedMaterials())
    if (material && material->shaderName == "Reflective/Diffuse") material->shaderName = shader->name;
}

void TurnOffEffect::Start() {
  for (const auto& effect : effectsToTurnOff)
    if (engine::GameObject* each = effect.Get()) SetActiveWithChildren(*each, false);
}

}  // namespace game
