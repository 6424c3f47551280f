#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/screens/loading_settings.hpp"
#include "support/scene_fixture.hpp"

namespace {

class Bridge : public testing_support::SceneFixture {
 protected:
  Bridge() { game::LoadingSettings::ResetToDefaults(); }
  ~Bridge() override { game::LoadingSettings::ResetToDefaults(); }
};

TEST_F(Bridge, TheCoinMultiplierDependsOnTheSceneAndTheDoubleRewardsVideo) {
  auto* bridge = engine::GameObject::Create("PluginsBinding")->AddComponent<game::PluginsBinding>();
  struct Row {
    game::SceneType scene;
    bool doubled;
    int multiplier;
  };
  const Row rows[] = {
      {game::SceneType::Game1, false, 2},
      {game::SceneType::Game4, false, 4},
      {game::SceneType::Menu, true, 4},
      {game::SceneType::Game4, true, 8},
  };
  for (const Row& row : rows) {
    game::LoadingSettings::acctualScene = row.scene;
    bridge->doubleYourCoinsForVideoAd = row.doubled;
    EXPECT_EQ(bridge->GetCoinsMultiplier(), row.multiplier);
  }
  EXPECT_TRUE(bridge->CanUseMph());
}

TEST_F(Bridge, ItRecordsWhatTheInertFacadeWouldReceive) {
  auto* bridge = engine::GameObject::Create("PluginsBinding")->AddComponent<game::PluginsBinding>();
  bridge->HideBanner();
  bridge->ReportToLeaderboard(game::LeaderboardType::TimeTrial, 42);
  EXPECT_EQ(bridge->HideBannerCount(), 1);
  EXPECT_EQ(bridge->LastLeaderboard(), game::LeaderboardType::TimeTrial);
  EXPECT_EQ(bridge->LastLeaderboardResult(), 42);
  EXPECT_EQ(game::PluginsBinding::Instance(), bridge);
}

TEST_F(Bridge, AMissingBridgeIsLogged) {
  EXPECT_EQ(game::PluginsBinding::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PluginsBinding not found!"));
}

}  // namespace

namespace {

TEST_F(Bridge, TheContinueOfferRulesCountViewsAndFollowTheInterval) {
  auto* bridge = engine::GameObject::Create("PluginsBinding")->AddComponent<game::PluginsBinding>();
  std::vector<bool> views;
  for (int i = 0; i < 4; ++i) views.push_back(bridge->MaxGameOverProtectionViewsAchieved());
  EXPECT_EQ(views, (std::vector<bool>{true, true, true, false}));
  // With the values in force (interval 1, id -1) the offer may always show.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bridge->CanShowGameOverProtection());
  // With an interval of 3 and the id starting at 3: the first ask, then every third.
  game::PluginsBinding::gameOverProtectionInterval = 3;
  game::PluginsBinding::gameOverProtectionID = 3;
  std::vector<bool> shows;
  for (int i = 0; i < 7; ++i) shows.push_back(bridge->CanShowGameOverProtection());
  EXPECT_EQ(shows, (std::vector<bool>{true, false, false, true, false, false, true}));
  game::PluginsBinding::gameOverProtectionInterval = 0;
  EXPECT_FALSE(bridge->CanShowGameOverProtection());
  game::PluginsBinding::ResetForTests();
  EXPECT_EQ(bridge->GetInAppPrice(game::PluginsBinding::ProductType::SmallCoinsPack), "");
}

}  // namespace
