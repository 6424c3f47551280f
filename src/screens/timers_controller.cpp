#include "src/screens/timers_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"

namespace game {

engine::Ref<TimersController> TimersController::instance_;

TimersController* TimersController::Instance() { return CachedInstance(instance_); }

void TimersController::EndTimer(UpgradesController::UpgradeType type) {
  PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance();
  if (!powerUps) return;
  switch (type) {
    case UpgradesController::UpgradeType::CoinMagnet: powerUps->FinishCoinsMagnet(); break;
    case UpgradesController::UpgradeType::Shield: powerUps->FinishInvincible(); break;
    case UpgradesController::UpgradeType::SmallCar: powerUps->FinishSmallCar(); break;
    case UpgradesController::UpgradeType::Nitro: powerUps->FinishMegaSpeed(); break;
  }
}

}  // namespace game
