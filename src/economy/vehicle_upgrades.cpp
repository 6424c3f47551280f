/*
 * Keeps a grid of upgrade levels, one row per bike and one column per parameter, and turns them
 * into multipliers on the catalogue figures. Awake fills the grid from the settings store; Upgrade
 * pays the shop, raises one cell, saves and then notifies. GetVehicleParameters scales a copy of
 * the catalogue row, so the base figures never change. Load has to run before Save, which writes
 * the whole grid and would otherwise replace stored levels with zeros.
 */
#include "src/economy/vehicle_upgrades.hpp"

#include "src/economy/coins_shop.hpp"
#include "src/economy/vehicles_configuration.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<VehicleUpgrades> VehicleUpgrades::instance_;

namespace {

// Indexed by ParameterType, so the order must match the enum. The words are part of the stored
// keys, and changing one would orphan saved levels.
constexpr const char* kParameterNames[VehicleUpgrades::kParameterTypeCount] = {"Speed", "Handling", "Braking"};

bool InGrid(int vehicle, int parameter) {
  return vehicle >= 0 && vehicle < kPlayerVehicleTypeCount && parameter >= 0 &&
         parameter < VehicleUpgrades::kParameterTypeCount;
}

}  // namespace

VehicleUpgrades* VehicleUpgrades::Instance() { return CachedInstance(instance_); }

void VehicleUpgrades::Awake() { Load(); }

// Does no range check of its own: both indexes must lie in the grid, as they do in the loops of
// Load and Save.
std::string VehicleUpgrades::KeyOf(int vehicle, int parameter) {
  return PlayerVehicleTypeName(static_cast<PlayerVehicleType>(vehicle)) + kParameterNames[parameter];
}

void VehicleUpgrades::Load() {
  for (int vehicle = 0; vehicle < kPlayerVehicleTypeCount; ++vehicle) {
    for (int parameter = 0; parameter < kParameterTypeCount; ++parameter) {
      const std::string key = KeyOf(vehicle, parameter);
      int level = engine::Settings::GetInt(key, 0);
      if (level < 0 || level > Conf::upgradeSteps) {
        const int clamped = engine::Mathf::Clamp(level, 0, Conf::upgradeSteps);
        engine::Debug::LogWarning("VehicleUpgrades: stored level " + std::to_string(level) + " under \"" + key +
                                  "\" is out of range; using " + std::to_string(clamped));
        level = clamped;
      }
      upgradesLevel_[static_cast<std::size_t>(vehicle)][static_cast<std::size_t>(parameter)] = level;
    }
  }
}

void VehicleUpgrades::Save() const {
  for (int vehicle = 0; vehicle < kPlayerVehicleTypeCount; ++vehicle)
    for (int parameter = 0; parameter < kParameterTypeCount; ++parameter)
      engine::Settings::SetInt(KeyOf(vehicle, parameter),
                               upgradesLevel_[static_cast<std::size_t>(vehicle)][static_cast<std::size_t>(parameter)]);
}

int VehicleUpgrades::GetActualLevel(PlayerVehicleType vehicle, ParameterType parameter) const {
  const int v = static_cast<int>(vehicle);
  const int p = static_cast<int>(parameter);
  if (!InGrid(v, p)) return 0;
  return upgradesLevel_[static_cast<std::size_t>(v)][static_cast<std::size_t>(p)];
}

int VehicleUpgrades::GetNextLevel(PlayerVehicleType vehicle, ParameterType parameter) const {
  return engine::Mathf::Clamp(GetActualLevel(vehicle, parameter) + 1, 0, Conf::upgradeSteps);
}

bool VehicleUpgrades::CheckUpgradeAvaibalility(PlayerVehicleType vehicle, ParameterType parameter) const {
  return GetActualLevel(vehicle, parameter) < Conf::upgradeSteps;
}

// Level 0 gives exactly 1, leaving a new bike at its catalogue figures. Growth is linear, not
// compound: an upgradeMultiplier of 1.1 would give 1.3 at level 3, not 1.331.
float VehicleUpgrades::MultiplierAt(int level) {
  return (Conf::upgradeMultiplier - 1.0f) * static_cast<float>(level) + 1.0f;
}

float VehicleUpgrades::GetParameterMultiplier(PlayerVehicleType vehicle, ParameterType parameter) const {
  return MultiplierAt(GetActualLevel(vehicle, parameter));
}

void VehicleUpgrades::Upgrade(PlayerVehicleType vehicle, ParameterType parameter) {
  const int v = static_cast<int>(vehicle);
  const int p = static_cast<int>(parameter);
  // Outside the grid the next level would be 1 and look purchasable, so this test has to precede
  // the payment.
  if (!InGrid(v, p)) {
    engine::Debug::LogError("VehicleUpgrades.Upgrade: no vehicle " + std::to_string(v) + " parameter " +
                            std::to_string(p) + "; nothing bought");
    return;
  }
  const int next = GetNextLevel(vehicle, parameter);
  // At the last level the clamp makes both values equal, and the method leaves before any coins
  // are spent.
  if (next == GetActualLevel(vehicle, parameter)) return;
  CoinsShop* shop = CoinsShop::Instance();
  if (!shop) {
    engine::Debug::LogError("VehicleUpgrades.Upgrade: no coin shop in the scene; nothing bought");
    return;
  }
  {
    engine::Settings::WriteGroup group;
    // A refused payment returns with the cell untouched.
    if (!shop->UpgradeForCoins(next, true)) return;
    upgradesLevel_[static_cast<std::size_t>(v)][static_cast<std::size_t>(p)] = next;
    Save();
  }
  UpgradeVehicleEvent.Raise();
}

VehicleParameters VehicleUpgrades::GetVehicleParameters(PlayerVehicleType vehicle) const {
  // Lives, minimum speed and default speed pass through unscaled. With a Speed multiplier of 1.1,
  // a row of 0.2 and 106 becomes 0.22 and 116.6. A vehicle outside the catalogue stays all zeros.
  VehicleParameters parameters = VehiclesConfiguration::GetVehicleParameters(vehicle);
  const float speed = GetParameterMultiplier(vehicle, ParameterType::Speed);
  const float handling = GetParameterMultiplier(vehicle, ParameterType::Handling);
  const float braking = GetParameterMultiplier(vehicle, ParameterType::Braking);
  parameters.acceleration *= speed;
  parameters.maxSpeed *= speed;
  parameters.handling *= handling;
  parameters.brake *= braking;
  return parameters;
}

}  // namespace game
