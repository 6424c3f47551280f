#include <gtest/gtest.h>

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
