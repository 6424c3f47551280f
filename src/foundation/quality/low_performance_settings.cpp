/*
 * Swaps shaders on shared materials by name and remembers the old names. Awake fills
 * changedMaterials_ and OnDestroy replays it, so on other devices the list stays empty and nothing
 * is restored.
 */
#include "src/foundation/quality/low_performance_settings.hpp"

#include <algorithm>

#include "engine/render/render_settings.hpp"
#include "src/world/quality_set.hpp"

namespace game {

namespace {
struct Swap {
  const char* from;
  const char* to;
};
constexpr Swap kSwaps[] = {
    {"Reflective/Bumped Specular", "Diffuse"},
    {"Reflective/Diffuse", "Diffuse"},
    {"Mobile/Bumped Specular", "Mobile/Diffuse"},
};
}  // namespace

void LowPerformanceSettings::Awake() {
  if (QualitySet::DevicePerformance != PerformanceType::Low) return;
  const auto& shaders = engine::Engine::Current().GetModule<engine::RenderSettings>();
  for (engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
    renderers_.emplace_back(renderer);
    for (const std::shared_ptr<engine::Material>& material : renderer->SharedMaterials()) {
      // Renderers can share a material, so each one is handled once and gets at most one entry to
      // restore.
      if (!material || std::find(usedMaterials_.begin(), usedMaterials_.end(), material) != usedMaterials_.end()) continue;
      usedMaterials_.push_back(material);
      const std::string former = material->shaderName;
      // The loop runs on after a swap, which is harmless only while no target name is also a
      // source name; otherwise swaps would chain.
      for (const Swap& swap : kSwaps) {
        if (material->shaderName != swap.from) continue;
        if (const engine::Shader* replacement = shaders.FindShader(swap.to)) material->shaderName = replacement->name;
      }
      if (material->shaderName != former) changedMaterials_.emplace_back(material, former);
    }
  }
}

void LowPerformanceSettings::OnDestroy() {
  for (auto& [material, former] : changedMaterials_) material->shaderName = former;
  changedMaterials_.clear();
}

}  // namespace game
