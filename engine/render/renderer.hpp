#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/bounds.hpp"
#include "engine/render/material.hpp"

namespace engine {

// Base of everything that draws an object. Records its material and the box it covers; drawing
// itself is not simulated. The enabled flag is the component's.
class Renderer : public Component {
 public:
  // The first of the materials shared with other renderers; may be null.
  [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Every shared material, one per sub-mesh, in order.
  [[nodiscard]] const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own first material: on first use a copy of the shared one (or a default
  // material), which then replaces the shared one for this renderer only.
  [[nodiscard]] Material& GetMaterial();
  // This renderer's own copies of every material, made on first use like `GetMaterial`'s (a
  // default material when it has none).
  [[nodiscard]] const std::vector<std::shared_ptr<Material>>& Materials();

  // The box the drawing covers in the object's own space; a unit cube at the origin by default.
  [[nodiscard]] const Bounds& LocalBounds() const { return localBounds_; }
  void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }
  // The world-space box around the local box placed by the object's transform.
  [[nodiscard]] Bounds WorldBounds() const;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  bool ownsMaterial_ = false;
  bool ownsAll_ = false;
  Bounds localBounds_{Vector3::Zero(), Vector3::One()};
};

}  // namespace engine
