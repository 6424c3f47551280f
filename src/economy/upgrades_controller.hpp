#pragma once

#include <array>

#include "engine/engine.hpp"
#include "src/run/powerups/power_up_type.hpp"

namespace game {

// The saved upgrade levels of the four road boosts, each under its kind's name.
class UpgradesController : public engine::Component {
 public:
  // The boost kinds; also the argument of the power-up state's picked and finished events.
  enum class UpgradeType { CoinMagnet = 0, Shield = 1, SmallCar = 2, Nitro = 3 };
  static constexpr int kUpgradeTypeCount = 4;
  static constexpr int kMaxLevel = 5;

  static UpgradesController* Instance();
  static const char* UpgradeTypeName(UpgradeType type);

  void Awake() override;

  // The stored level of `upgrade`; 0 for a value outside the four kinds.
  [[nodiscard]] int GetActualLevel(UpgradeType upgrade) const;
  // True when the matching boost has been upgraded at least once; true for every other kind.
  [[nodiscard]] bool IsUpgraded(PowerUpType type) const;
  // How long a boost of `upgrade` lasts: 5 s plus 2 s per upgrade level (5 s to 15 s).
  [[nodiscard]] float GetDuration(UpgradeType upgrade) const;

  float baseDuration = 5.0f;
  float upgradeDuration = 2.0f;

 private:
  static engine::Ref<UpgradesController> instance_;
  std::array<int, kUpgradeTypeCount> upgradesLevel_{};
};

}  // namespace game
