#include "src/economy/upgrades_controller.hpp"

#include <string>

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<UpgradesController> UpgradesController::instance_;

UpgradesController* UpgradesController::Instance() { return CachedInstance(instance_); }

const char* UpgradesController::UpgradeTypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::CoinMagnet: return "CoinMagnet";
    case UpgradeType::Shield: return "Shield";
    case UpgradeType::SmallCar: return "SmallCar";
    case UpgradeType::Nitro: return "Nitro";
  }
  return "";
}

void UpgradesController::Awake() {
  for (int i = 0; i < kUpgradeTypeCount; ++i) {
    const char* key = UpgradeTypeName(static_cast<UpgradeType>(i));
    int level = engine::Settings::GetInt(key, 0);
    if (level < 0 || level > kMaxLevel) {
      const int clamped = engine::Mathf::Clamp(level, 0, kMaxLevel);
      engine::Debug::LogWarning(std::string("UpgradesController: stored level under \"") + key +
                                "\" is out of range; using " + std::to_string(clamped));
      level = clamped;
    }
    upgradesLevel_[static_cast<std::size_t>(i)] = level;
  }
}

int UpgradesController::GetActualLevel(UpgradeType upgrade) const {
  const int index = static_cast<int>(upgrade);
  if (index < 0 || index >= kUpgradeTypeCount) return 0;
  return upgradesLevel_[static_cast<std::size_t>(index)];
}

bool UpgradesController::IsUpgraded(PowerUpType type) const {
  switch (type) {
    case PowerUpType::CoinsMagnet: return GetActualLevel(UpgradeType::CoinMagnet) > 0;
    case PowerUpType::Invincible: return GetActualLevel(UpgradeType::Shield) > 0;
    case PowerUpType::SmallCar: return GetActualLevel(UpgradeType::SmallCar) > 0;
    case PowerUpType::MegaSpeed: return GetActualLevel(UpgradeType::Nitro) > 0;
    default: return true;
  }
}

float UpgradesController::GetDuration(UpgradeType upgrade) const {
  return baseDuration + upgradeDuration * static_cast<float>(GetActualLevel(upgrade));
}

}  // namespace game
