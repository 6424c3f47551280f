#pragma once

#include <array>
#include <string>

#include "engine/engine.hpp"
#include "src/economy/player_vehicle_type.hpp"
#include "src/economy/vehicle_parameters.hpp"

namespace game {

// The saved upgrade levels of every bike's speed, handling and braking, and the upgraded driving
// figures the run starts with. Levels are read from the settings store when the component is
// created, one integer per cell under the bike's and the parameter's names ("Vehicle3Handling").
class VehicleUpgrades : public engine::Component {
 public:
  enum class ParameterType { Speed = 0, Handling = 1, Braking = 2 };
  static constexpr int kParameterTypeCount = 3;

  static VehicleUpgrades* Instance();

  void Awake() override;

  // The stored level of one parameter; 0 for a vehicle or parameter outside the grid.
  [[nodiscard]] int GetActualLevel(PlayerVehicleType vehicle, ParameterType parameter) const;
  // Level + 1, clamped to 0..Conf::upgradeSteps.
  [[nodiscard]] int GetNextLevel(PlayerVehicleType vehicle, ParameterType parameter) const;
  [[nodiscard]] bool CheckUpgradeAvaibalility(PlayerVehicleType vehicle, ParameterType parameter) const;
  // (Conf::upgradeMultiplier - 1) x level + 1.
  [[nodiscard]] static float MultiplierAt(int level);
  [[nodiscard]] float GetParameterMultiplier(PlayerVehicleType vehicle, ParameterType parameter) const;
  // The catalogue row with acceleration and top speed times the Speed multiplier, handling times
  // the Handling multiplier and brake times the Braking multiplier.
  [[nodiscard]] VehicleParameters GetVehicleParameters(PlayerVehicleType vehicle) const;

  // Buys the next level of one parameter: paid with the vehicle upgrade price of that level,
  // then stored (all 30 keys) with the payment in one write group, then `UpgradeVehicleEvent`.
  // Nothing at the last level or when the wallet is short.
  void Upgrade(PlayerVehicleType vehicle, ParameterType parameter);

  void Load();
  void Save() const;

  // The settings-store key of one cell.
  static std::string KeyOf(int vehicle, int parameter);

  engine::Event<> UpgradeVehicleEvent{"UpgradeVehicleEvent"};

 private:
  static engine::Ref<VehicleUpgrades> instance_;
  std::array<std::array<int, kParameterTypeCount>, kPlayerVehicleTypeCount> upgradesLevel_{};
};

}  // namespace game
