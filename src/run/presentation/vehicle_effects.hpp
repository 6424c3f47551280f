#pragma once

#include "engine/engine.hpp"

namespace game {

// Switches the bike's headlights off unless the game scene is `Game4` or `Game5` (the night
// scenes).
class VehicleEffects : public engine::Component {
 public:
  void Awake() override;

  engine::Ref<engine::GameObject> headlights;
};

}  // namespace game
