#pragma once

#include "engine/engine.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/economy/player_vehicle_type.hpp"

namespace game {

// The garage's parameter bars: speed, handling and braking of a bike, upgrades applied, as bars
// against the best value any bike can reach fully upgraded (230, 1.5 and 2.25 with the default
// tuning; a fully upgraded best bike shows exactly 100), each with a marker for the next upgrade
// step, plus the bike's extra lives.
class UIVehicleParameters : public engine::Component {
 public:
  static UIVehicleParameters* Instance();

  // Computes the 100 % values and follows the vehicle upgrades.
  void Awake() override;

  void SetVehicleParameters(PlayerVehicleType vehicle);

  [[nodiscard]] float MaxSpeed() const { return maxSpeed_; }
  [[nodiscard]] float MaxHandling() const { return maxHandling_; }
  [[nodiscard]] float MaxBraking() const { return maxBraking_; }

  float maxBarScale = 1.0f;
  engine::Ref<engine::Transform> speedBar;
  engine::Ref<engine::Transform> handlingBar;
  engine::Ref<engine::Transform> brakingBar;
  engine::Ref<engine::Transform> speedUpgradeIndicator;
  engine::Ref<engine::Transform> handlingUpgradeIndicator;
  engine::Ref<engine::Transform> brakingUpgradeIndicator;
  engine::Ref<engine::SpriteFont> vehicleName;
  engine::Ref<engine::SpriteFont> speedText;
  engine::Ref<engine::SpriteFont> handlingText;
  engine::Ref<engine::SpriteFont> brakingText;
  engine::Ref<engine::SpriteFont> vehicleLivesCount;
  engine::Ref<engine::SpriteFont> vehicleLivesTxt;
  engine::Ref<engine::GameObject> vehicleLivesParent;

 private:
  void SetBar(float value, float full, bool upgradable, const engine::Ref<engine::Transform>& bar,
              const engine::Ref<engine::Transform>& marker, const engine::Ref<engine::SpriteFont>& text) const;
  void SetLives(int lives) const;

  static engine::Ref<UIVehicleParameters> instance_;
  float defaultIndicatorDistance_ = 0.0f;
  float maxSpeed_ = 0.0f;
  float maxHandling_ = 0.0f;
  float maxBraking_ = 0.0f;
};

}  // namespace game
