#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace engine {
class Collider;
}

namespace game {

class ButtonObserver;
class SideMenuSliding;
class TimeOffer;

// The pre-race side board of a game scene: for a few seconds before the run starts the player
// can take a jet start, a second chance or a double score, from stock or paid on the spot. The
// jet start is carried out here (a nitro boost with the coin magnet and the high-speed time scale
// for `jetStartTime` seconds of game time); the other two only set flags. While
// `waitForTimeOffers` is set the road's spawners place nothing. The offers close when the run
// starts (`eventStartGame`) and never show again in the scene.
class TimeOffersController : public engine::Component {
 public:
  static TimeOffersController* Instance();

  // Follows the offer buttons' touch-downs and the run's start.
  void Awake() override;
  // Opens the offers (the board is put in place at once).
  void Start() override;

  // True from creation while the offers wait to be chosen and while the jet start runs.
  [[nodiscard]] bool WaitForTimeOffers() const { return waitForTimeOffers; }
  [[nodiscard]] bool JetStartEnabled() const { return jetStartEnabled; }
  [[nodiscard]] bool DoubleScoreEnabled() const { return doubleScoreEnabled; }
  [[nodiscard]] bool SecondChanceEnabled() const { return secondChanceEnabled; }
  void SetSecondChanceEnabled(bool enabled) { secondChanceEnabled = enabled; }

  // A touch on an offer button ("JetStart", "SecondChance", "DoubleScore"): take it from stock,
  // else pay for it, else pause and open the get-some-coins board.
  void ButtonAction(engine::Collider* button);
  // Slides the offers out: starts the jet start when it is enabled (once), else ends the wait at
  // once.
  void HideTimeOffers();
  // Unless the board is closed for good: hidden at once on pause, shown at once otherwise.
  void SwitchBoardForPause(bool isPause);
  void HandleGameStartedEvent();

  std::vector<engine::Ref<ButtonObserver>> buttons;
  engine::Ref<TimeOffer> jetStart;
  engine::Ref<TimeOffer> secondChance;
  engine::Ref<TimeOffer> doubleScore;
  // The side board holding the offers.
  engine::Ref<SideMenuSliding> timeOffersBoard;

  bool waitForTimeOffers = true;
  bool hideAndNeverShowThisBoardOnThisSceneAgain = false;
  bool jetStartEnabled = false;
  bool secondChanceEnabled = false;
  bool doubleScoreEnabled = false;
  float timeForTimeOffers = 3.0f;  // seconds the offers stay open (lane-block world)
  float jetStartTime = 10.0f;      // seconds of scaled game time

 private:
  engine::Routine JetStart();
  void SlideBoardOut();

  static engine::Ref<TimeOffersController> instance_;
};

}  // namespace game
