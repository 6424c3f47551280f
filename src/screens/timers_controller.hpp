#pragma once

#include "engine/engine.hpp"
#include "src/economy/upgrades_controller.hpp"

namespace game {

// The HUD's boost timers, as far as the run relies on them: ending a boost kind's timer ends the
// boost in the power-up state.
class TimersController : public engine::Component {
 public:
  static TimersController* Instance();

  // CoinMagnet -> FinishCoinsMagnet, Shield -> FinishInvincible, SmallCar -> FinishSmallCar,
  // Nitro -> FinishMegaSpeed.
  void EndTimer(UpgradesController::UpgradeType type);

 private:
  static engine::Ref<TimersController> instance_;
};

}  // namespace game
