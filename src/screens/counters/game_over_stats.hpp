#pragma once

#include <string>

#include "engine/engine.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

// One line of the game-over statistics: a statistic of the finished run and the coins it earns,
// counted up from zero on real time (so they count while the game is paused). The `totalScore`
// line also grants the run's coins: `CoinsTotal` x the coin multiplier, truncated, into the
// wallet, which it then stores. After a double-rewards video the multiplier doubles and
// `RefresCounter` counts the coins again and grants the other half.
//
// A run's coins are granted once: a second end of the run (a finished race, then the return to
// the menu) recounts the line but grants nothing more.
class GameOverStats : public engine::Component {
 public:
  enum class CounterType { totalScore = 0, totalDistance = 1, timeAbove100mph = 2, timeOppositeDirection = 3, closeOvertakes = 4, timeStunts = 5 };

  static const char* CounterTypeName(CounterType type);

  void Awake() override;

  // The run's end: takes the run's figures, grants the coins (`totalScore`) and counts.
  void UpdateCounter(GameplayController::EndGameType type);
  // The recount after a double-rewards video.
  void RefresCounter();

  CounterType counterType = CounterType::totalScore;
  engine::Ref<engine::SpriteFont> counter;
  engine::Ref<engine::SpriteFont> coinsCounter;
  engine::Ref<engine::SpriteFont> coinsMultiplier;  // optional
  float waitForStartCount = 0.0f;  // real seconds
  float count = 0.0f;
  float coinsCount = 0.0f;
  std::string stringFormat = "F0";
  int multiplier = 1;
  bool isCounting = false;

  // The coins this line has granted in this run (recorded for the host).
  [[nodiscard]] int CoinsGranted() const { return granted_; }

 private:
  // Takes the run's figures; the `totalScore` line grants its coins when `grant` (the first
  // grant, or the second half after the double-rewards video when `recount`).
  void Take(bool grant, bool recount);
  engine::Routine StartCounting(bool recount);
  engine::Routine SoundRoutine();
  engine::Routine WaitForSec(float seconds);
  engine::Routine CountUp(engine::SpriteFont* font, float to, const std::string& format);

  bool firstGrantDone_ = false;
  bool secondGrantDone_ = false;
  int granted_ = 0;
};

}  // namespace game
