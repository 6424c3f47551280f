#pragma once

#include <array>
#include <vector>

#include "engine/engine.hpp"
#include "src/economy/upgrades_controller.hpp"

namespace game {

class BoosterTimer;

// The board HUD's boost countdowns: one timer per boost kind, laid out left to right in the
// slots in the order they started. Ending a kind's timer hides it, moves the later timers up a
// slot and ends the boost in the power-up state.
//
// The slots are kept compact: a new timer takes the first empty slot, and ending a timer that
// holds no slot changes no slot.
class TimersController : public engine::Component {
 public:
  static constexpr int kSlots = 4;

  static TimersController* Instance();

  void Awake() override;

  void StartTimer(UpgradesController::UpgradeType type);
  // Hides the kind's timer, then ends the boost: CoinMagnet -> FinishCoinsMagnet, Shield ->
  // FinishInvincible, SmallCar -> FinishSmallCar, Nitro -> FinishMegaSpeed.
  void EndTimer(UpgradesController::UpgradeType type);
  // Shows the timer in the next slot unless it counts already; starts it again from its full
  // duration in every case.
  void ActivateTimer(BoosterTimer* timer);
  void DeactivateTimer(BoosterTimer* timer);
  void ReorderTimers();

  engine::Ref<BoosterTimer> magnetTimer;
  engine::Ref<BoosterTimer> shieldTimer;
  engine::Ref<BoosterTimer> smallCarTimer;
  engine::Ref<BoosterTimer> megaSpeedTimer;
  std::vector<engine::Ref<engine::Transform>> timersPositions;  // left to right
  int activeBoosters = 0;  // the slots in use
  std::array<engine::Ref<BoosterTimer>, kSlots> activeTimers;

 private:
  [[nodiscard]] BoosterTimer* TimerOf(UpgradesController::UpgradeType type) const;

  static engine::Ref<TimersController> instance_;
};

}  // namespace game
