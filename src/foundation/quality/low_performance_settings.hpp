#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace game {

// On a low-performance device, replaces costly reflective and bump-mapped shaders of the
// materials under its object with plain diffuse ones, and puts them back when destroyed. The
// materials are shared, so every object that uses them is affected meanwhile. A replacement
// the build does not hold swaps nothing.
class LowPerformanceSettings : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  [[nodiscard]] std::size_t ChangedCount() const { return changedMaterials_.size(); }

 private:
  std::vector<engine::Ref<engine::Renderer>> renderers_;
  std::vector<std::shared_ptr<engine::Material>> usedMaterials_;
  std::vector<std::pair<std::shared_ptr<engine::Material>, std::string>> changedMaterials_;
};

}  // namespace game
