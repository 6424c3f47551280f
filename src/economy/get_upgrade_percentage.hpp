#pragma once

#include "engine/engine.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

// The garage label of what one upgrade level adds: the upgrade multiplier's gain as a whole
// percentage ("5%" for a multiplier of 1.05), written once when created.
class GetUpgradePercentage : public engine::Component {
 public:
  void Awake() override;

  engine::Ref<engine::SpriteFont> label;  // the own object's when not set
};

}  // namespace game
