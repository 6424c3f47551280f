#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace game {
class GameOverStats;
class HUDStats;
}  // namespace game

namespace app {

// What the player reads off the game scene's legacy boards: a line per board switch of the
// router ("board GameOver"), the game-over statistics once they have counted (a line per
// statistic as its board shows it), and, every `hudSeconds` of game time while a run is on, the
// board HUD's shown counters.
class BoardReport {
 public:
  explicit BoardReport(float hudSeconds) : hudSeconds_(hudSeconds) {}

  // Finds the boards of the game scene just loaded.
  void AttachToScene();
  void RunStarted();
  // The run has ended: its statistics are read once they have counted.
  void RunEnded();
  // The lines to print since the last poll.
  std::vector<std::string> Poll();
  // True while ended statistics have not been read yet.
  [[nodiscard]] bool StatisticsPending() const { return statisticsPending_; }
  // The coins granted by the statistics read so far.
  [[nodiscard]] int CoinsGranted() const { return granted_; }

 private:
  void StatisticsLines(std::vector<std::string>& lines);
  void HudLines(std::vector<std::string>& lines);

  float hudSeconds_ = 0.0f;
  float nextHudAt_ = -1.0f;
  engine::Subscription switched_;
  // The switches heard since the last poll, each printed once.
  std::vector<std::string> switches_;
  std::vector<engine::Ref<game::GameOverStats>> statistics_;
  std::vector<engine::Ref<game::HUDStats>> counters_;
  bool statisticsPending_ = false;
  int endedFrames_ = 0;
  int granted_ = 0;
};

}  // namespace app
