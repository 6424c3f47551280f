#pragma once

#include "engine/engine.hpp"
#include "src/monetization/bridge/leaderboard_type.hpp"

namespace game {

// The game's monetization bridge, as far as the run calls it: the banner, the leaderboards, the
// speed unit and the coin multiplier. The plug-in facade behind the banner and the leaderboards
// does nothing in this system; the bridge records what it was asked.
class PluginsBinding : public engine::Component {
 public:
  // The scene's bridge; logs "PluginsBinding not found!" at error level when there is none.
  static PluginsBinding* Instance();

  void HideBanner();
  // Looks up the platform leaderboard of `type`; the facade behind it does nothing.
  void ReportToLeaderboard(LeaderboardType type, int result);
  // Whether speeds are shown in miles per hour: the fixed country "US" uses miles.
  [[nodiscard]] bool CanUseMph() const;
  // 4 in the Game4 scene, else 2; doubled after the double-rewards video.
  [[nodiscard]] int GetCoinsMultiplier() const;

  // The platform name of a leaderboard; "" for a value outside the table.
  static const char* LeaderboardName(LeaderboardType type);

  bool doubleYourCoinsForVideoAd = false;

  // What the bridge was asked (the facade behind it is inert).
  [[nodiscard]] int HideBannerCount() const { return hideBannerCount_; }
  [[nodiscard]] int LeaderboardReportCount() const { return leaderboardReports_; }
  [[nodiscard]] LeaderboardType LastLeaderboard() const { return lastLeaderboard_; }
  [[nodiscard]] int LastLeaderboardResult() const { return lastLeaderboardResult_; }

 private:
  static engine::Ref<PluginsBinding> instance_;
  int hideBannerCount_ = 0;
  int leaderboardReports_ = 0;
  LeaderboardType lastLeaderboard_ = LeaderboardType::OneWay;
  int lastLeaderboardResult_ = 0;
};

}  // namespace game
