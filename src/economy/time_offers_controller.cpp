#include "src/economy/time_offers_controller.hpp"

#include "src/economy/upgrades_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/world/coins_spawner.hpp"

namespace game {

engine::Ref<TimeOffersController> TimeOffersController::instance_;

TimeOffersController* TimeOffersController::Instance() { return CachedInstance(instance_); }

void TimeOffersController::Awake() {
  if (GameplayController* run = GameplayController::Instance())
    run->eventStartGame.Add(this, [this] { HideTimeOffers(); });
}

void TimeOffersController::HideTimeOffers() {
  if (jetStartEnabled) {
    StartRoutine("JetStart", JetStart());
    return;
  }
  waitForTimeOffers = false;
}

engine::Routine TimeOffersController::JetStart() {
  waitForTimeOffers = true;
  if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance())
    powerUps->OnPowerUpPicked(UpgradesController::UpgradeType::Nitro);
  if (CoinsSpawner* coins = CoinsSpawner::Instance()) {
    coins->maxCoinsLevel = true;
    coins->EnableCoinsMagnet();
  }
  if (GameplayState* state = GameplayState::Instance()) state->SetHighSpeedTimeScaleActive(true);
  co_await engine::WaitForSeconds{jetStartTime};
  if (GameplayState* state = GameplayState::Instance()) state->SetHighSpeedTimeScaleActive(false);
  PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance();
  if (CoinsSpawner* coins = CoinsSpawner::Instance()) {
    if (!powerUps || !powerUps->isMagnetTurnOn) coins->DisableCoinsMagnet();
    coins->maxCoinsLevel = false;
  }
  if (powerUps && !powerUps->isMegaSpeed) powerUps->OnPowerUpFinished(UpgradesController::UpgradeType::Nitro);
  jetStartEnabled = false;
  waitForTimeOffers = false;
}

}  // namespace game
