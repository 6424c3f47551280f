#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "src/run/powerups/level_element.hpp"
#include "src/run/powerups/power_up_type.hpp"

namespace game {

class TrackElement;
class TrackManager;

// A pickup lying on a track piece. Taking it (the player's car layer entering its trigger while
// the bike is not crashed) plays the power-up sound, shows the pick-up effect, logs the kind and
// removes the pickup; it starts no boost. It also goes when its piece is taken for placement.
class PowerUp : public LevelElement {
 public:
  void Start() override;
  void OnEnable() override { isPickedUp = false; }
  void OnTriggerEnter(engine::Collider& other) override;

  // Attaches the pickup to `track`, on a random lane near the piece's end.
  void Init(TrackElement& track);
  void PickedUpByPlayer();
  // Ends the piece subscription and destroys the pickup's object.
  void Disable();

  PowerUpType type = PowerUpType::Nitro;
  bool isPickedUp = false;
  engine::Ref<TrackElement> assignedTrack;
  // The template path of the pick-up particle effect.
  std::string prefParticleTakeAmmo;

 protected:
  void ChangeActivityState(bool state) override;

 private:
  engine::SubscriptionId trackRemoveSubscription_ = 0;
  engine::Ref<TrackManager> trackManager_;
};

}  // namespace game
