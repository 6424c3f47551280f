#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

// Turns the shadows of trees to one sun: every rendered part under the object keeps a world yaw
// of 120 degrees, with its pitch and roll kept.
class TreeShadows final : public engine::Component {
 public:
  static constexpr float kYaw = 120.0f;

  void Awake() override;
  void Update() override;

 private:
  std::vector<engine::Ref<engine::Transform>> transforms;
};

}  // namespace game
