/*
 * Holds the run's invincibility state and announces boosts that start and finish. Two flags carry
 * that state: isInvicible covers the whole period and isFinishedInvicible only its ending, which a
 * routine plays out before clearing both. The run's start and end events, subscribed in Awake,
 * reset the spawn values and switch allowSpawn.
 */
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "engine/core/routine_reserve.hpp"

#include "src/foundation/values/conf.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/score/player_vehicle_controler.hpp"

namespace game {

engine::Ref<PowerUpsManagerNew> PowerUpsManagerNew::instance_;

PowerUpsManagerNew* PowerUpsManagerNew::Instance() { return CachedInstance(instance_); }

void PowerUpsManagerNew::Awake() {
  engine::ReserveRoutineFrames(1, [this] { return FinishInvincibleCoro(); });
  if (GameplayController* run = GameplayController::Instance()) {
    run->eventStartGame.Add(this, [this] { HandleStartGame(); });
    run->eventEndGame.Add(this, [this](GameplayController::EndGameType) { HandleEndGame(); });
  }
}

void PowerUpsManagerNew::HandleStartGame() {
  numberPowerUpsToSpawn = {0, 0, 0, 0};
  allowSpawn = true;
  counterSpawnedPowerUps = 1;
  // A negative distance takes the fixed 3000. Otherwise the distance is shared out: 6000 with 4
  // power-ups on the level gives 6000 / 6 = 1000.
  deltaPowerUp = Conf::distanceToDrive < 0
                     ? 3000.0f
                     : static_cast<float>(Conf::distanceToDrive / (Conf::powerUpsOnLevel + 2));
}

void PowerUpsManagerNew::HandleEndGame() {
  engine::Debug::Log("[HandleeventGameOver]");
  allowSpawn = false;
}

void PowerUpsManagerNew::OnPowerUpPicked(UpgradeType type) { eventPowerUpPicked.Raise(type); }

void PowerUpsManagerNew::OnPowerUpFinished(UpgradeType type) { eventPowerUpFinished.Raise(type); }

void PowerUpsManagerNew::FinishCoinsMagnet() {
  // Raised before the flag is cleared, the reverse of the order in FinishMegaSpeed.
  eventPowerUpFinished.Raise(UpgradeType::CoinMagnet);
  isMagnetTurnOn = false;
}

void PowerUpsManagerNew::FinishSmallCar() { eventPowerUpFinished.Raise(UpgradeType::SmallCar); }

void PowerUpsManagerNew::FinishMegaSpeed() {
  isMegaSpeed = false;
  eventPowerUpFinished.Raise(UpgradeType::Nitro);
}

void PowerUpsManagerNew::InvicibleTurnOnAfterCrash() {
  // Turning on first clears isFinishedInvicible, so FinishInvincible passes its guard even when an
  // ending was already running, and the 3 s start afresh.
  InvicibleTurnOn();
  FinishInvincible();
}

void PowerUpsManagerNew::InvicibleTurnOn() {
  isInvicible = true;
  // An older ending must stop here, or it would clear isInvicible in the middle of the new period.
  // The stopped routine no longer reaches its own end of blinking, so that is done next.
  StopRoutine("FinishInvincibleCoro");
  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance()) score->EndBlinkigModel();
  isFinishedInvicible = false;
}

void PowerUpsManagerNew::FinishInvincible() {
  // A repeated call during the ending is ignored, so it cannot restart the wait.
  if (!isInvicible || isFinishedInvicible) return;
  isFinishedInvicible = true;
  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance()) score->EndBlinkigModel();
  StartRoutine("FinishInvincibleCoro", FinishInvincibleCoro());
}

void PowerUpsManagerNew::InvicibleVehicleWasHit() {
  if (isFinishedInvicible) return;
  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance()) score->StartBlinkingModel();
}

engine::Routine PowerUpsManagerNew::FinishInvincibleCoro() {
  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance()) score->StartBlinkingModel();
  co_await engine::WaitForSeconds{3.0f};
  while (true) {
    CollisionService* collisions = CollisionService::Instance();
    if (!collisions || !collisions->IsListNotEmpty()) break;
    co_await engine::EndOfFrame{};
  }
  // Both flags are cleared before the Shield notification, so its handlers already find the bike
  // vulnerable.
  isInvicible = false;
  isFinishedInvicible = false;
  eventPowerUpFinished.Raise(UpgradeType::Shield);
  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance()) score->EndBlinkigModel();
}

void PowerUpsManagerNew::PowerUpPicked(PowerUpType type) {
  engine::Debug::Log("[PowerUpTaken]: " + PowerUpTypeName(type));
}

int PowerUpsManagerNew::MapPowerUpTypeToInt(PowerUpType type) {
  switch (type) {
    case PowerUpType::CoinsMagnet: return 0;
    case PowerUpType::MegaSpeed: return 1;
    case PowerUpType::Invincible: return 2;
    case PowerUpType::SmallCar: return 3;
    default: return 0;
  }
}

// Slots 0 to 3 survive a round trip with MapPowerUpTypeToInt; a kind without its own slot becomes
// 0 and comes back as CoinsMagnet.
PowerUpType PowerUpsManagerNew::MapIntToPowerUpTypeTo(int number) {
  switch (number) {
    case 0: return PowerUpType::CoinsMagnet;
    case 1: return PowerUpType::MegaSpeed;
    case 2: return PowerUpType::Invincible;
    default: return PowerUpType::SmallCar;
  }
}

}  // namespace game
