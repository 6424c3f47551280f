#include <gtest/gtest.h>

#include "flow_fixture.hpp"
#include "engine/physics/collider.hpp"
#include "src/economy/colors_controller.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/coin_widgets.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/economy/ui_vehicle_component.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/economy/time_offer.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/screens/remote/remote_elements.hpp"
#include "src/touchui/touch_observer.hpp"

namespace {

using screens_testing::FlowFixture;

// The menu's coin garage, pressed through its legacy buttons as the player's `press` does.
class CoinGarage : public FlowFixture {
 protected:
  void BeginWith(int coins) {
    engine::Settings::SetInt("my_coins", coins);
    Begin(2);
    Step();
  }
};

TEST_F(CoinGarage, PaintsUpgradesAndBoostsAreBoughtForTheSelectedBike) {
  game::Values::vehicle.SetValue(2);
  game::Values::vehicleUnlocked[2].SetValue(true);
  BeginWith(20000);
  game::UIVehiclesController& chooser = *game::UIVehiclesController::Instance();
  EXPECT_EQ(chooser.Vehicle(), game::PlayerVehicleType::Vehicle3);  // the ridden bike
  Press("UpgradeSpeed");
  EXPECT_EQ(engine::Settings::GetInt("Vehicle3Speed", -1), 1);
  EXPECT_EQ(game::CoinsManager::Instance()->CoinsAmount(), 19000);
  Press("Color3");
  // The third paint is bought, the bike painted and the paint stored under its keys.
  EXPECT_TRUE(game::CoinsShop::Instance()->IsProductUnlocked(game::CoinsShop::ProductType::Color3));
  const engine::Color stored = game::ColorsController::StoredColor(game::PlayerVehicleType::Vehicle3);
  EXPECT_TRUE(game::ColorsController::SameColor(stored, engine::Color{0.1f, 0.35f, 0.85f, 1.0f}));
  EXPECT_EQ(chooser.VehicleEntry()->paintMaterial->color.b, 0.85f);
  Press("HeadStartBoost");
  EXPECT_EQ(game::UpgradesController::Instance()->GetTimeOffersAmount(game::UpgradesController::TimeOfferType::JetStartBoost), 1);
  Press("CoinsMagnetBoost");
  EXPECT_EQ(game::UpgradesController::Instance()->GetActualLevel(game::UpgradesController::UpgradeType::CoinMagnet), 1);
}

// The upgrade buttons follow the selected bike: hidden for a bike whose speed is fully upgraded.
TEST_F(CoinGarage, AnUpgradeButtonFollowsTheSelectedBike) {
  engine::Settings::SetInt("Vehicle2Speed", 5);
  BeginWith(0);
  game::UIVehiclesController& chooser = *game::UIVehiclesController::Instance();
  engine::GameObject* upgrade = &Legacy("UpgradeSpeed")->GetGameObject();
  EXPECT_TRUE(upgrade->ActiveSelf());
  chooser.SetVehicle(1, true);
  EXPECT_FALSE(upgrade->ActiveSelf());
  chooser.SetVehicle(0, true);
  EXPECT_TRUE(upgrade->ActiveSelf());
}

// The game scenes' pre-race board: the three offers, taken from stock once per run.
TEST_F(CoinGarage, ThePreRaceBoardTakesAJetStartFromStockOnce) {
  engine::Settings::SetInt("JetStartBoost", 1);
  BeginWith(0);
  Screens().Play();
  ASSERT_TRUE(StepUntil([&] { return game::TimeOffersController::Instance() != nullptr; }, 10.0f));
  game::TimeOffersController& offers = *game::TimeOffersController::Instance();
  ASSERT_EQ(offers.buttons.size(), 3u);
  ASSERT_TRUE(offers.jetStart && offers.secondChance && offers.doubleScore);
  game::ButtonObserver* jet = offers.buttons[0].Get();
  ASSERT_EQ(jet->GetGameObject().Name(), "JetStart");
  engine::Collider* collider = jet->GetGameObject().GetComponent<engine::Collider>();
  jet->OnTouchDown(collider);
  jet->OnTouchDown(collider);  // a second tap in the same run does nothing
  EXPECT_TRUE(offers.JetStartEnabled());
  EXPECT_EQ(engine::Settings::GetInt("JetStartBoost", -1), 0);
  EXPECT_TRUE(offers.jetStart->used->ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale() > 0.0f, true);
}

// The upgrade button's price label shows the selected bike's next speed level, once the shop's
// prices are ready, and follows the upgrade.
TEST_F(CoinGarage, AnUpgradePriceLabelShowsTheNextLevelOfTheSelectedBike) {
  BeginWith(5000);
  auto* label = Legacy("UpgradeSpeed")->GetGameObject().GetComponentInChildren<game::ProductCoinsPrice>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->spriteFont->text, "");  // the prices are not ready
  game::CoinsShop::Instance()->pricesReady = true;
  Host().StepSeconds(0.3f);
  EXPECT_EQ(label->spriteFont->text, "1,000");
  Press("UpgradeSpeed");
  EXPECT_EQ(label->spriteFont->text, "2,000");
}

}  // namespace
