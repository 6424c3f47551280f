/*
 * Turns a bike's speed, handling and braking into bar lengths, percentages and upgrade markers.
 * Awake first finds the value that fills each bar, and SetVehicleParameters then divides the
 * chosen bike's values by them, so it has to run after Awake to show anything but empty bars. An
 * upgrade event redraws the bike selected in the garage at that moment.
 */
#include "src/economy/ui_vehicle_parameters.hpp"

#include <algorithm>
#include <string>

#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/economy/vehicles_configuration.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/values/conf.hpp"

namespace game {

engine::Ref<UIVehicleParameters> UIVehicleParameters::instance_;

namespace {

void SetText(const engine::Ref<engine::SpriteFont>& label, std::string text) {
  if (engine::SpriteFont* target = label.Get()) target->text = std::move(text);
}

}  // namespace

UIVehicleParameters* UIVehicleParameters::Instance() { return CachedInstance(instance_); }

void UIVehicleParameters::Awake() {
  for (int i = 0; i < kPlayerVehicleTypeCount; ++i) {
    const VehicleParameters row = VehiclesConfiguration::GetVehicleParameters(static_cast<PlayerVehicleType>(i));
    // Each maximum is found separately, so the three can come from different bikes.
    maxSpeed_ = std::max(maxSpeed_, row.maxSpeed);
    maxHandling_ = std::max(maxHandling_, row.handling);
    maxBraking_ = std::max(maxBraking_, row.brake);
  }
  // The same float expression as a fully upgraded parameter, so the best bike fills its bar.
  const float fullyUpgraded = VehicleUpgrades::MultiplierAt(Conf::upgradeSteps);
  maxSpeed_ *= fullyUpgraded;
  maxHandling_ *= fullyUpgraded;
  maxBraking_ *= fullyUpgraded;
  // Read before SetBar starts to move the marker. The speed marker's x serves as the full-bar
  // distance for all three bars.
  if (const engine::Transform* marker = speedUpgradeIndicator.Get()) defaultIndicatorDistance_ = marker->LocalPosition().x;
  if (VehicleUpgrades* upgrades = VehicleUpgrades::Instance())
    upgrades->UpgradeVehicleEvent.Add(this, [this] {
      if (const UIVehiclesController* garage = UIVehiclesController::Instance()) SetVehicleParameters(garage->Vehicle());
    });
}

void UIVehicleParameters::SetVehicleParameters(PlayerVehicleType vehicle) {
  using Parameter = VehicleUpgrades::ParameterType;
  const VehicleUpgrades* upgrades = VehicleUpgrades::Instance();
  // Without the upgrades component the plain table values are shown, and no marker steps ahead of
  // its bar.
  const VehicleParameters p =
      upgrades ? upgrades->GetVehicleParameters(vehicle) : VehiclesConfiguration::GetVehicleParameters(vehicle);
  const auto upgradable = [&](Parameter parameter) {
    return upgrades && upgrades->CheckUpgradeAvaibalility(vehicle, parameter);
  };
  SetText(vehicleName, p.vehicleName);
  SetLives(p.lives);
  SetBar(p.maxSpeed, maxSpeed_, upgradable(Parameter::Speed), speedBar, speedUpgradeIndicator, speedText);
  SetBar(p.handling, maxHandling_, upgradable(Parameter::Handling), handlingBar, handlingUpgradeIndicator, handlingText);
  SetBar(p.brake, maxBraking_, upgradable(Parameter::Braking), brakingBar, brakingUpgradeIndicator, brakingText);
}

void UIVehicleParameters::SetBar(float value, float full, bool upgradable, const engine::Ref<engine::Transform>& bar,
                                 const engine::Ref<engine::Transform>& marker,
                                 const engine::Ref<engine::SpriteFont>& text) const {
  // A full value of zero gives an empty bar instead of a division by zero. With value 115 and full
  // 230 the share is 0.5, so the text reads 50 and the bar gets half of maxBarScale. Only the text
  // is clamped.
  const float share = full > 0.0f ? value / full : 0.0f;
  SetText(text, std::to_string(std::clamp(engine::Mathf::RoundToInt(share * 100.0f), 0, 100)));
  if (engine::Transform* transform = bar.Get()) {
    engine::Vector3 scale = transform->LocalScale();
    scale.x = share * maxBarScale;
    transform->SetLocalScale(scale);
  }
  if (engine::Transform* transform = marker.Get()) {
    engine::Vector3 position = transform->LocalPosition();
    // The marker stands at the bar's end, or one upgrade factor further when a step can still be
    // had. With share 0.5, maxBarScale 1 and distance 4, x is 2, or 2 times the factor.
    position.x = share * maxBarScale * defaultIndicatorDistance_ * (upgradable ? Conf::upgradeMultiplier : 1.0f);
    transform->SetLocalPosition(position);
  }
}

void UIVehicleParameters::SetLives(int lives) const {
  // The first life is not counted as extra: 1 life hides the group, 2 show "1" with LIFE, 3 show
  // "2" with LIVES.
  SetText(vehicleLivesCount, lives < 2 ? std::string() : std::to_string(lives - 1));
  SetText(vehicleLivesTxt, lives > 2 ? "EXTRA\nLIVES" : "EXTRA\nLIFE");
  if (engine::GameObject* group = vehicleLivesParent.Get()) group->SetActive(lives > 1);
}

}  // namespace game
