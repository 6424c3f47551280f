#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/run/powerups/power_up_type.hpp"

namespace game {

class TrackElement;

// The run's power-up state: whether the bike is invincible, and the notifications that a boost of
// a kind has started or finished.
//
// Invincibility after a crash: the restart makes the bike invincible and at once begins its end:
// the shield blinks, 3 s of game time pass, then the end waits (checking at the end of every
// frame) until the collision service's list of contacts made while invincible is empty.
//   vulnerable --InvicibleTurnOn--> invincible --FinishInvincible--> ending --list empty--> vulnerable
//   ending --InvicibleTurnOn--> invincible (the ending routine is stopped)
class PowerUpsManagerNew : public engine::Component {
 public:
  using UpgradeType = UpgradesController::UpgradeType;

  static PowerUpsManagerNew* Instance();

  void Awake() override;

  // Raise the started or finished notification of a boost kind.
  void OnPowerUpPicked(UpgradeType type);
  void OnPowerUpFinished(UpgradeType type);

  // The ends of the boosts, called when the HUD's boost timers run out.
  void FinishCoinsMagnet();
  void FinishSmallCar();
  void FinishMegaSpeed();
  void FinishInvincible();

  void InvicibleTurnOnAfterCrash();
  void InvicibleTurnOn();
  void InvicibleVehicleWasHit();

  // Logs "[PowerUpTaken]: " and the pickup's kind.
  void PowerUpPicked(PowerUpType type);

  // Fixed slots: CoinsMagnet 0, MegaSpeed 1, Invincible 2, SmallCar 3; other kinds give 0 and
  // other numbers SmallCar.
  static int MapPowerUpTypeToInt(PowerUpType type);
  static PowerUpType MapIntToPowerUpTypeTo(int number);

  // Left over from a spawner that no longer places pickups: they do nothing (the track-added
  // handler is subscribed by nothing).
  void SetSpawnNumber(PowerUpType) {}
  void SetZeroIfNoUpgrades(PowerUpType) {}
  void SpawnPowerUp(TrackElement&) {}
  void SetInvincibleMode(bool) {}
  void CoinsMagnetPicked() {}
  void InvinciblePicked() {}
  void MegaSpeedPicked() {}
  void SmallCarPicked() {}
  void HandleEventTrackAdd(TrackElement&) {}

  engine::Event<UpgradeType> eventPowerUpPicked{"eventPowerUpPicked"};
  engine::Event<UpgradeType> eventPowerUpFinished{"eventPowerUpFinished"};

  std::vector<std::string> powerUpNames;
  std::array<int, 4> numberPowerUpsToSpawn{};
  bool turnOnSpawner = true;
  bool allowSpawn = false;
  float deltaPowerUp = 0.0f;
  int counterSpawnedPowerUps = 1;
  int counterSpawnedPowerUpsNoUpgraded = 0;
  bool isMegaSpeed = false;
  bool isMagnetTurnOn = false;
  bool isInvicible = false;
  bool isFinishedInvicible = false;

 private:
  void HandleStartGame();
  void HandleEndGame();
  engine::Routine FinishInvincibleCoro();

  static engine::Ref<PowerUpsManagerNew> instance_;
};

}  // namespace game
