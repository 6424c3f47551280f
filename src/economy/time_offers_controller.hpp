#pragma once

#include "engine/engine.hpp"

namespace game {

// The pre-race time offers of a game scene, as far as the run relies on them: the wait for the
// offers before the run starts and the jet start: a nitro boost with the coin magnet and the
// high-speed time scale for `jetStartTime` seconds.
// The offers are hidden when the run starts (`eventStartGame`).
class TimeOffersController : public engine::Component {
 public:
  static TimeOffersController* Instance();

  void Awake() override;

  // True from creation while the offers wait to be chosen and while the jet start runs.
  [[nodiscard]] bool WaitForTimeOffers() const { return waitForTimeOffers; }
  [[nodiscard]] bool JetStartEnabled() const { return jetStartEnabled; }

  // Hides the offers: starts the jet start when it is enabled, else ends the wait at once.
  void HideTimeOffers();

  bool waitForTimeOffers = true;
  bool jetStartEnabled = false;
  float timeForTimeOffers = 3.0f;  // seconds the offers stay open (lane-block world)
  float jetStartTime = 10.0f;      // seconds of scaled game time

 private:
  engine::Routine JetStart();

  static engine::Ref<TimeOffersController> instance_;
};

}  // namespace game
