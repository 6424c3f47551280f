#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/material.hpp"

namespace game {

// Fills materials that ship without a main texture with the texture "Tex/<key>/high" (a screen
// wider or taller than 1800 px) or "Tex/<key>/low", where the key is the material's name cut
// before its first "-". A missing texture leaves the material untextured.
class ChangeTextures : public engine::Component {
 public:
  static constexpr int kHighResolutionAbove = 1800;

  void Awake() override;
  // The path of `material`'s texture for the current screen.
  [[nodiscard]] std::string TexturePath(const engine::Material& material) const;

  std::vector<std::shared_ptr<engine::Material>> materials;
  bool ClearTextures = false;  // not consulted

 private:
  // Logs every loaded texture wider or taller than 500 px; nothing calls it.
  void ListBigTextures() const;

  std::string textureName_;
};

}  // namespace game
