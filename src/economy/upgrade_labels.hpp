#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/economy/upgrades_controller.hpp"

namespace game {

class ObjectSizeAdjuster;

// The level lights of one boost upgrade: light i is on exactly when i < the level.
class UpgradeLevel : public engine::Component {
 public:
  void Start() override;
  void Refresh();

  UpgradesController::UpgradeType upgradeType = UpgradesController::UpgradeType::CoinMagnet;
  std::vector<engine::Ref<engine::GameObject>> levelIndicators;
};

// The stock of one pre-race boost, as a plain integer (fitted through the size adjuster when
// there is one).
class TimeOffersCounter : public engine::Component {
 public:
  void Start() override;
  void Refresh();

  UpgradesController::TimeOfferType timeOfferType = UpgradesController::TimeOfferType::JetStartBoost;
  engine::Ref<engine::SpriteFont> spriteFont;
  engine::Ref<ObjectSizeAdjuster> sizeAdjuster;  // optional: the stock is written through it
};

}  // namespace game
