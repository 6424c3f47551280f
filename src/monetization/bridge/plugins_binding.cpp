#include "src/monetization/bridge/plugins_binding.hpp"

#include <array>
#include <string_view>

#include "src/foundation/util/cached_instance.hpp"
#include "src/screens/loading_settings.hpp"

namespace game {

engine::Ref<PluginsBinding> PluginsBinding::instance_;

namespace {

// The speed unit follows the country; the bridge tests the fixed code "US".
constexpr std::string_view kCountryCode = "US";
constexpr std::array<std::string_view, 19> kMilesCountries{"US", "GB", "AS", "BS", "BZ", "KY", "DM", "FK", "GD", "GU",
                                                          "MP", "WS", "LC", "VC", "SH", "KN", "TC", "VI", "PR"};

}  // namespace

PluginsBinding* PluginsBinding::Instance() {
  PluginsBinding* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("PluginsBinding not found!");
  return found;
}

void PluginsBinding::HideBanner() { ++hideBannerCount_; }

const char* PluginsBinding::LeaderboardName(LeaderboardType type) {
  switch (type) {
    case LeaderboardType::OneWay: return "leaderboardID_OneWay";
    case LeaderboardType::TwoWay: return "leaderboardID_TwoWay";
    case LeaderboardType::TimeTrial: return "leaderboardID_TimeTrial";
  }
  return "";
}

void PluginsBinding::ReportToLeaderboard(LeaderboardType type, int result) {
  (void)LeaderboardName(type);  // the facade that would receive the name does nothing
  ++leaderboardReports_;
  lastLeaderboard_ = type;
  lastLeaderboardResult_ = result;
}

bool PluginsBinding::CanUseMph() const {
  for (std::string_view country : kMilesCountries)
    if (country == kCountryCode) return true;
  return false;
}

int PluginsBinding::GetCoinsMultiplier() const {
  int multiplier = LoadingSettings::acctualScene == SceneType::Game4 ? 4 : 2;
  if (doubleYourCoinsForVideoAd) multiplier *= 2;
  return multiplier;
}

}  // namespace game
