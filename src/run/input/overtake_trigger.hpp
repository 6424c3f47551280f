#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/collider.hpp"

namespace game {

class PlayerVehicleController;

// A trigger volume on the player's bike that reports an overtake when a traffic car leaves it
// while the bike rides left of its base lane, at most once per 0.1 s, and never while the bike
// is invincible, touching a barrier or crashed.
class OvertakeTrigger : public engine::Component {
 public:
  static constexpr float kMinimumInterval = 0.1f;

  void Awake() override;
  void OnTriggerExit(engine::Collider& other) override;

  // Seconds of game time since the last reported overtake.
  [[nodiscard]] float TimePassed() const;

 private:
  engine::Ref<PlayerVehicleController> vehicle_;
  float tick_ = -1.0f;
};

}  // namespace game
