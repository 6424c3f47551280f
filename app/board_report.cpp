/*
 * Collects the text lines that tell what the game scene's boards show. AttachToScene gathers the
 * boards, and the router's callback only queues names; Poll hands over that queue, followed by the
 * statistics and HUD lines that are due. RunStarted sets the HUD timer going; RunEnded stops it
 * and starts the wait for the statistics, which AttachToScene must have gathered before.
 */
#include "app/board_report.hpp"

#include "engine/render/sprite_font.hpp"
#include "src/screens/counters/game_over_stats.hpp"
#include "src/screens/counters/hud_stats.hpp"
#include "src/screens/gui_controller.hpp"

namespace app {

namespace {
// The statistics start counting with the end of the run; a few frames let every line begin.
constexpr int kStartFrames = 2;
}  // namespace

void BoardReport::AttachToScene() {
  switched_ = {};
  if (game::GuiController* router = engine::FindObjectOfType<game::GuiController>())
    switched_ = router->BoardSwitched.Subscribe(
        [this](game::GameBoardType board) { switches_.push_back(std::string("board ") + game::GameBoardTypeName(board)); });
  statistics_.clear();
  for (game::GameOverStats* stats : engine::FindObjectsOfType<game::GameOverStats>(true)) statistics_.emplace_back(stats);
  counters_.clear();
  for (game::HUDStats* counter : engine::FindObjectsOfType<game::HUDStats>(true)) counters_.emplace_back(counter);
}

void BoardReport::RunStarted() {
  nextHudAt_ = hudSeconds_ > 0.0f ? engine::Time::GameTime() + hudSeconds_ : -1.0f;
}

void BoardReport::RunEnded() {
  statisticsPending_ = !statistics_.empty();
  endedFrames_ = 0;
  nextHudAt_ = -1.0f;
}

std::vector<std::string> BoardReport::Poll() {
  std::vector<std::string> lines;
  lines.swap(switches_);
  StatisticsLines(lines);
  HudLines(lines);
  return lines;
}

void BoardReport::StatisticsLines(std::vector<std::string>& lines) {
  // Counts polls since RunEnded: the first one returns here, the second goes on to look at the
  // statistics.
  if (!statisticsPending_ || ++endedFrames_ < kStartFrames) return;
  // One statistic still counting holds back the lines of them all; one whose object is gone holds
  // up nothing.
  for (const engine::Ref<game::GameOverStats>& each : statistics_)
    if (const game::GameOverStats* stats = each.Get(); stats && stats->isCounting) return;
  statisticsPending_ = false;
  for (const engine::Ref<game::GameOverStats>& each : statistics_) {
    const game::GameOverStats* stats = each.Get();
    if (!stats) continue;
    granted_ += stats->CoinsGranted();
    std::string line = game::GameOverStats::CounterTypeName(stats->counterType);
    line += " " + (stats->counter ? stats->counter->text : std::string()) + " coins " +
            (stats->coinsCounter ? stats->coinsCounter->text : std::string());
    if (stats->coinsMultiplier && !stats->coinsMultiplier->text.empty()) line += " " + stats->coinsMultiplier->text;
    lines.push_back(line);
  }
}

void BoardReport::HudLines(std::vector<std::string>& lines) {
  if (nextHudAt_ < 0.0f || engine::Time::GameTime() < nextHudAt_) return;
  // Steps from the due time, not from now, so a late poll does not shift the rhythm: with 5
  // seconds, a line due at 10 but printed at 10.2 is followed by one due at 15.
  nextHudAt_ += hudSeconds_;
  std::string line = "hud";
  for (const engine::Ref<game::HUDStats>& each : counters_)
    if (const game::HUDStats* counter = each.Get(); counter && counter->lastState && counter->counter)
      line += "  " + counter->counter->text;
  lines.push_back(line);
}

}  // namespace app
