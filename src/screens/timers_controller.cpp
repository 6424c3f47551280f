/*
 * Shows a timer for each running booster and keeps the shown timers in adjoining screen places.
 * `StartTimer` finds the type's timer, gives it the first free slot if it is not yet active, and
 * starts it. `EndTimer` hides the timer, closes the gap in `activeTimers` and then has the
 * power-up manager finish the effect. A timer's index in `activeTimers` selects its place in
 * `timersPositions`, so both must keep the same order.
 */
#include "src/screens/timers_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/screens/race/booster_timer.hpp"

namespace game {

engine::Ref<TimersController> TimersController::instance_;

TimersController* TimersController::Instance() { return CachedInstance(instance_); }

void TimersController::Awake() {
  // Timers begin inactive because `ActivateTimer` takes an active one to hold a slot already.
  for (BoosterTimer* timer : {magnetTimer.Get(), shieldTimer.Get(), smallCarTimer.Get(), megaSpeedTimer.Get()})
    if (timer) timer->GetGameObject().SetActive(false);
}

BoosterTimer* TimersController::TimerOf(UpgradesController::UpgradeType type) const {
  switch (type) {
    case UpgradesController::UpgradeType::CoinMagnet: return magnetTimer.Get();
    case UpgradesController::UpgradeType::Shield: return shieldTimer.Get();
    case UpgradesController::UpgradeType::SmallCar: return smallCarTimer.Get();
    case UpgradesController::UpgradeType::Nitro: return megaSpeedTimer.Get();
  }
  return nullptr;
}

void TimersController::StartTimer(UpgradesController::UpgradeType type) { ActivateTimer(TimerOf(type)); }

void TimersController::ActivateTimer(BoosterTimer* timer) {
  if (!timer) return;
  if (!timer->IsActive()) {
    timer->GetGameObject().SetActive(true);
    for (std::size_t slot = 0; slot < activeTimers.size(); ++slot) {
      if (activeTimers[slot]) continue;
      activeTimers[slot] = timer;
      if (slot < timersPositions.size())
        if (const engine::Transform* place = timersPositions[slot].Get()) timer->GetTransform().SetPosition(place->Position());
      activeBoosters = engine::Mathf::Clamp(activeBoosters + 1, 0, kSlots - 1);
      break;
    }
  }
  // Outside the check above, so a timer that is already active keeps its slot and is started
  // again.
  timer->StartTimer();
}

void TimersController::EndTimer(UpgradesController::UpgradeType type) {
  // Comes before the manager lookup, so the timer is removed even when there is no manager.
  DeactivateTimer(TimerOf(type));
  PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance();
  if (!powerUps) return;
  switch (type) {
    case UpgradesController::UpgradeType::CoinMagnet: powerUps->FinishCoinsMagnet(); break;
    case UpgradesController::UpgradeType::Shield: powerUps->FinishInvincible(); break;
    case UpgradesController::UpgradeType::SmallCar: powerUps->FinishSmallCar(); break;
    case UpgradesController::UpgradeType::Nitro: powerUps->FinishMegaSpeed(); break;
  }
}

void TimersController::DeactivateTimer(BoosterTimer* timer) {
  if (!timer) return;
  timer->StopTimer();
  timer->GetGameObject().SetActive(false);
  bool held = false;
  for (engine::Ref<BoosterTimer>& entry : activeTimers)
    if (entry.Get() == timer) {
      entry.Reset();
      held = true;
    }
  // A timer without a slot leaves the count and the order of the others alone.
  if (!held) return;
  activeBoosters = engine::Mathf::Clamp(activeBoosters - 1, 0, kSlots - 1);
  // Compact: the later timers move up a slot.
  std::size_t next = 0;
  // Swapping keeps the order: magnet, empty, nitro becomes magnet, nitro, empty. Before the first
  // gap `next` equals `slot` and an entry swaps with itself.
  for (std::size_t slot = 0; slot < activeTimers.size(); ++slot)
    if (activeTimers[slot]) std::swap(activeTimers[next++], activeTimers[slot]);
  ReorderTimers();
}

void TimersController::ReorderTimers() {
  std::size_t place = 0;
  for (const engine::Ref<BoosterTimer>& entry : activeTimers) {
    BoosterTimer* timer = entry.Get();
    if (!timer) continue;
    // A timer beyond the last place, or whose place is not set, stays where it was.
    if (place < timersPositions.size())
      if (const engine::Transform* slot = timersPositions[place].Get()) timer->GetTransform().SetPosition(slot->Position());
    ++place;
  }
}

}  // namespace game
