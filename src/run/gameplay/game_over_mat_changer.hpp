#pragma once

#include "engine/engine.hpp"

namespace game {

// Darkens every material of the renderer on its object when the run ends.
class GameOverMatChanger : public engine::Component {
 public:
  static constexpr const char* kShaderName = "2D/UnlitAlpha Opacity";

  void Awake() override;
  void ChangeMat();
};

}  // namespace game
