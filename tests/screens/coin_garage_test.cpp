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
#include "src/economy/get_upgrade_percentage.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/screens/scrollers/scroller_horizontal.hpp"
#include "src/screens/scrollers/side_menu_sliding.hpp"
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

// Coming back to the vehicle board selects the ridden bike again, whatever was browsed.
TEST_F(CoinGarage, TheVehicleBoardSelectsTheRiddenBikeEachTimeItSlidesIn) {
  BeginWith(0);
  game::UIVehiclesController& chooser = *game::UIVehiclesController::Instance();
  Press("Play");
  Press("NextVehicle");
  EXPECT_EQ(chooser.ActualIndex(), 1);
  Press("BackFromCar");
  Press("Play");
  EXPECT_EQ(chooser.ActualIndex(), 0);
  EXPECT_EQ(chooser.Vehicle(), game::PlayerVehicleType::Vehicle1);
  EXPECT_EQ(engine::Settings::GetString(game::UIVehiclesController::kLastVehicleKey, ""), "Vehicle1");
}

// A selection brings its entry to the middle of the strip and writes the bike's coin price under
// the buy button once the shop's prices are ready; the upgrade gain reads as a percentage.
TEST_F(CoinGarage, ASelectionScrollsTheStripAndShowsTheCoinPrice) {
  game::Values::vehicle.SetValue(2);
  game::Values::vehicleUnlocked[2].SetValue(true);
  BeginWith(0);
  game::UIVehiclesController& chooser = *game::UIVehiclesController::Instance();
  ASSERT_NE(chooser.scroller, nullptr);
  Press("Play");
  Host().StepSeconds(1.0f);
  engine::Transform& strip = chooser.scroller->GetTransform();
  const engine::Transform& entry = chooser.vehicles[2]->GetTransform();
  EXPECT_NEAR(strip.LocalPosition().x, -entry.LocalPosition().x, 0.05f);
  engine::SpriteFont* price = chooser.vehiclePrice.Get();
  ASSERT_NE(price, nullptr);
  EXPECT_TRUE(Legacy("UnlockVehicle")->GetTransform().Find("VehiclePrice") != nullptr);
  EXPECT_EQ(price->text, "");  // the prices are not ready
  game::CoinsShop& shop = *game::CoinsShop::Instance();
  shop.pricesReady = true;
  Press("NextVehicle");
  EXPECT_EQ(price->text, game::DisplayFormat::N0(shop.GetPrice(game::CoinsShop::ProductType::Vehicle4)));
  EXPECT_NE(price->text, "");
  Host().StepSeconds(1.0f);
  EXPECT_NEAR(strip.LocalPosition().x, -chooser.vehicles[3]->GetTransform().LocalPosition().x, 0.05f);
  auto* percentage = engine::FindObjectOfType<game::GetUpgradePercentage>();
  ASSERT_NE(percentage, nullptr);
  EXPECT_EQ(percentage->label->text, "5%");
}

// While the strip is dragged neither the chooser nor the upgrade screen takes a button; the buy
// and ride controls slide in and out with the selected bike's lock.
TEST_F(CoinGarage, TheStripsDragBlocksTheButtonsAndTheControlsSlide) {
  BeginWith(0);
  game::UIVehiclesController& chooser = *game::UIVehiclesController::Instance();
  game::UpgradesController& upgrades = *game::UpgradesController::Instance();
  EXPECT_EQ(upgrades.scroller.Get(), chooser.scroller.Get());
  chooser.scroller->OnIgonreButtonsEvent(true);
  EXPECT_TRUE(chooser.ignoreButtons);
  EXPECT_TRUE(upgrades.ignoreButtons);
  chooser.scroller->OnIgonreButtonsEvent(false);
  EXPECT_FALSE(chooser.ignoreButtons);
  EXPECT_FALSE(upgrades.ignoreButtons);

  auto* buy = Legacy("UnlockVehicle")->GetGameObject().GetComponent<game::SideMenuSliding>();
  auto* ride = Legacy("StartGame")->GetGameObject().GetComponent<game::SideMenuSliding>();
  ASSERT_TRUE(buy && ride);
  chooser.SetVehicle(5, true);  // a locked bike
  Host().StepSeconds(1.5f);
  EXPECT_EQ(buy->GetTransform().LocalPosition(), buy->inPos);
  EXPECT_EQ(ride->GetTransform().LocalPosition(), ride->outPos);
  EXPECT_TRUE(buy->GetGameObject().ActiveSelf() && ride->GetGameObject().ActiveSelf());
  chooser.SetVehicle(0, true);
  Host().StepSeconds(1.5f);
  EXPECT_EQ(buy->GetTransform().LocalPosition(), buy->outPos);
  EXPECT_EQ(ride->GetTransform().LocalPosition(), ride->inPos);
}

// Before the run each offer shows exactly one look, from the first frame; the board slides out
// when the run starts and stays in the scene.
TEST_F(CoinGarage, EachPreRaceOfferShowsOneLookAndTheBoardSlidesOut) {
  engine::Settings::SetInt("SecondChanceBoost", 2);
  BeginWith(0);
  Screens().Play();
  ASSERT_TRUE(StepUntil([&] { return game::TimeOffersController::Instance() != nullptr; }, 10.0f));
  Step();
  game::TimeOffersController& offers = *game::TimeOffersController::Instance();
  for (game::TimeOffer* offer : {offers.jetStart.Get(), offers.secondChance.Get(), offers.doubleScore.Get()}) {
    ASSERT_NE(offer, nullptr);
    SCOPED_TRACE(offer->GetGameObject().Name());
    const bool looks[] = {offer->price->ActiveSelf(), offer->use->ActiveSelf(), offer->used->ActiveSelf()};
    EXPECT_EQ(looks[0] + looks[1] + looks[2], 1);
    EXPECT_EQ(looks[1], offer == offers.secondChance.Get());  // from stock
  }
  game::SideMenuSliding* board = offers.timeOffersBoard.Get();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->GetTransform().LocalPosition(), board->inPos);
  ASSERT_TRUE(StepUntil([&] { return !offers.WaitForTimeOffers(); }, 10.0f));
  Host().StepSeconds(1.5f);
  EXPECT_EQ(board->GetTransform().LocalPosition(), board->outPos);
  EXPECT_TRUE(board->GetGameObject().ActiveSelf());
}

}  // namespace
