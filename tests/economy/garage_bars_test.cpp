/*
 * Checks the garage's stat bars, then two shop paths: prices supplied by the bridge and a location
 * that is bought before it loads. The bars divide a bike's current figure by the best fully
 * upgraded figure among the bikes, and scale the bar and the marker by that share. Upgrade levels
 * are cached by the upgrades component, so a changed setting shows after Load and a new
 * SetVehicleParameters call.
 */
#include <string>

#include "economy/economy_fixture.hpp"
#include "engine/physics/box_collider.hpp"
#include "src/economy/ui_vehicle_parameters.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/screens/boards/economy_commands.hpp"

namespace {

using economy_testing::EconomyFixture;
using Product = game::CoinsShop::ProductType;

class GarageBarsTest : public EconomyFixture {
 protected:
  game::UIVehicleParameters& MakeBars() {
    // Holds back waking until the scope ends, so the bars wake with their transforms and texts
    // already wired.
    engine::Engine::Construction construction(Host());
    auto& bars = Make<game::UIVehicleParameters>("Bars");
    bars.maxBarScale = 2.0f;
    bars.speedBar = &engine::GameObject::Create("SpeedBar")->GetTransform();
    engine::GameObject* marker = engine::GameObject::Create("SpeedMarker");
    // The starting x acts as a factor for later positions: share × maxBarScale × 3, so a full bar
    // puts the marker at 1 × 2 × 3 = 6.
    marker->GetTransform().SetLocalPosition({3.0f, 0, 0});
    bars.speedUpgradeIndicator = &marker->GetTransform();
    bars.speedText = engine::GameObject::Create("SpeedText")->AddComponent<engine::SpriteFont>();
    bars.vehicleLivesCount = engine::GameObject::Create("Lives")->AddComponent<engine::SpriteFont>();
    bars.vehicleLivesTxt = engine::GameObject::Create("LivesTitle")->AddComponent<engine::SpriteFont>();
    bars.vehicleLivesParent = engine::GameObject::Create("LivesGroup");
    return bars;
  }
};

TEST_F(GarageBarsTest, BarsMeasureAgainstTheBestFullyUpgradedBike) {
  engine::Settings::SetInt("Vehicle6Speed", 5);
  MakeShop(0);
  auto& upgrades = Make<game::VehicleUpgrades>();
  game::UIVehicleParameters& bars = MakeBars();
  EXPECT_FLOAT_EQ(bars.MaxSpeed(), 230.0f);
  EXPECT_FLOAT_EQ(bars.MaxHandling(), 1.5f);
  // Another bike sets this limit: Vehicle6 reaches 1.3 × 1.25 = 1.625 at most.
  EXPECT_FLOAT_EQ(bars.MaxBraking(), 2.25f);
  bars.SetVehicleParameters(game::PlayerVehicleType::Vehicle6);
  EXPECT_EQ(bars.speedText->text, "100");  // the same float expression on both sides
  EXPECT_FLOAT_EQ(bars.speedBar->LocalScale().x, 2.0f);
  EXPECT_FLOAT_EQ(bars.speedUpgradeIndicator->LocalPosition().x, 6.0f);  // no further step
  engine::Settings::SetInt("Vehicle6Speed", 0);
  upgrades.Load();
  bars.SetVehicleParameters(game::PlayerVehicleType::Vehicle6);
  EXPECT_EQ(bars.speedText->text, "80");
  // Level 0 speed is 184, and 184 / 230 = 0.8; the marker shows the next level, five per cent
  // higher, at 5.04.
  EXPECT_NEAR(bars.speedUpgradeIndicator->LocalPosition().x, 0.8f * 2.0f * 3.0f * 1.05f, 1e-5f);
}

TEST_F(GarageBarsTest, ExtraLivesShowTheirCountAndTitle) {
  MakeShop(0);
  game::UIVehicleParameters& bars = MakeBars();
  struct Row {
    game::PlayerVehicleType vehicle;
    const char* count;
    const char* title;
    bool shown;
  };
  for (const Row& row : {Row{game::PlayerVehicleType::Vehicle7, "2", "EXTRA\nLIVES", true},
                         Row{game::PlayerVehicleType::Vehicle1, "", "EXTRA\nLIFE", false}}) {
    SCOPED_TRACE(row.count);
    bars.SetVehicleParameters(row.vehicle);
    EXPECT_EQ(bars.vehicleLivesCount->text, row.count);
    EXPECT_EQ(bars.vehicleLivesTxt->text, row.title);
    EXPECT_EQ(bars.vehicleLivesParent->ActiveSelf(), row.shown);
  }
}

TEST_F(GarageBarsTest, TheRemotePriceOverlayWaitsForTheBridge) {
  MakeShop(0);
  game::PluginsBinding::coinPricesReady = false;
  game::PluginsBinding::colorsPrices = {700};
  // The list is filled but the flag is off, so thirty frames leave the local price in force.
  Step(30);
  EXPECT_FALSE(shop->pricesReady);
  EXPECT_EQ(shop->GetPrice(Product::Color1), 500);
  game::PluginsBinding::coinPricesReady = true;  // by hand: the inert facade never sets it
  Step();
  EXPECT_TRUE(shop->pricesReady);
  EXPECT_EQ(shop->GetPrice(Product::Color1), 700);
  game::PluginsBinding::coinPricesReady = false;
  game::PluginsBinding::colorsPrices.clear();
}

TEST_F(GarageBarsTest, TheThirdLocationIsBoughtBeforeItPlays) {
  // Exactly the price: the first command spends it all and skips the callback, the second finds
  // the location owned and loads.
  MakeShop(15000);
  int loads = 0;
  EXPECT_TRUE(game::RunEconomyCommand("Scenerio3", [&] { ++loads; }));
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(wallet->coinsAmount, 0);
  EXPECT_TRUE(game::RunEconomyCommand("Scenerio3", [&] { ++loads; }));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(game::LoadingSettings::gameScene, game::SceneType::Game3);
  EXPECT_FALSE(game::RunEconomyCommand("Settings", {}));
}

}  // namespace
