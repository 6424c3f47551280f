#pragma once

#include "engine/engine.hpp"

namespace engine {
class Camera;
}

namespace game {

// Shortens the game camera's view distance and the fog for weaker devices, once, when created:
// Low sees 300 units without fog; Medium sees 500 with fog from 357 to 500 (the fog switch
// as the scene has it); High keeps the scene's values.
class PerformanceSettings : public engine::Component {
 public:
  static constexpr float kLowFarClip = 300.0f;
  static constexpr float kMediumFarClip = 500.0f;
  static constexpr float kMediumFogStart = 357.0f;
  static constexpr float kMediumFogEnd = 500.0f;

  void Awake() override;

  engine::Ref<engine::Camera> gameCamera;
};

}  // namespace game
