#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"

namespace game {

class CoinsSpawner;
class TrackElement;

// A coin lying on the road, from the coin spawner's pool. The player's car touching it picks it:
// the pick sound, the pick effect, the wallet credited (`CoinsManager::CoinPicked`, which applies
// the coin multiplier) and the coin back in the pool. Under the magnet, a coin within reach of
// the car flies onto it, half the way on the first physics step and all of it on the second.
//
// A laid coin also goes back to the pool when the piece it lies on leaves the road, so missed
// coins do not drain the pool. A flying coin stops while the bike is crashed. Only a new entry
// picks a lying coin; a flying or magnet coin still touching the car when the bike is back is
// picked then (a lying coin the crashed bike rests on is not).
class Coin : public engine::Component {
 public:
  static constexpr float kEffectHeight = 2.0f;
  static constexpr float kLerpStep = 0.5f;

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override { TryPick(other); }
  void OnTriggerStay(engine::Collider& other) override {
    if (goToPlayerCar || isMagnet) TryPick(other);
  }

  // Writing a value that differs shows or hides the coin with everything below it.
  [[nodiscard]] bool IsActive() const { return isActive_; }
  void SetIsActive(bool active);
  // Picks the coin once.
  void CoinPicked();

  // The fields a physics step reads lie first, beside the component's own, where the walk over
  // the hooks fetches them ahead; the settings and the parts read on a pick come last.
 private:
  bool isActive_ = false;

 public:
  // State.
  bool isPickedUp = false;
  bool isMagnet = false;
  bool goToPlayerCar = false;
  float lerpSteep = 0.0f;
  // The piece the coin was laid on, while it lies on the road.
  engine::Ref<TrackElement> laidOn;

 private:
  // The spawner that made the coin; it clears this when it is destroyed, so the pointer reads
  // null exactly when a reference to it would (the coins' physics steps read it every step).
  CoinsSpawner* spawner_ = nullptr;

 public:
  // Settings.
  int amount = 1;
  std::string prefParticleTakeAmmo;  // template path of the pick effect

 private:
  friend class CoinsSpawner;

  void TryPick(const engine::Collider& other);
  [[nodiscard]] bool VehicleInactive() const;
  // The magnet and the flight, toward the bike's centre for the step.
  void FollowPlayer(CoinsSpawner* spawner);
  void ShowPickEffect();

  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<engine::GameObject> pickEffect_;  // made once per coin by the spawner
};

}  // namespace game
