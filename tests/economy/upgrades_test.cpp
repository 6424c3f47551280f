/*
 * Checks the upgrade shop: buying levels and consumable boosts with coins, storing them, buying
 * through named buttons, and labels that follow the result. The controller loads its state from
 * the settings when it is made, so stored values and the wallet come first. Each successful change
 * is written back and raises UpdateUpgradesEvent, which the labels listen to. A purchase the
 * wallet cannot cover changes nothing and raises nothing.
 */
#include "economy/economy_fixture.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"
#include "engine/physics/box_collider.hpp"
#include "src/economy/upgrade_labels.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/touchui/touch_observer.hpp"

namespace {

using economy_testing::EconomyFixture;
using Upgrade = game::UpgradesController::UpgradeType;
using Offer = game::UpgradesController::TimeOfferType;

class UpgradesTest : public EconomyFixture {
 protected:
  // A legacy button named `name` with a collider, registered with the scene's touch registry.
  engine::Collider& Button(const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* collider = object->AddComponent<engine::BoxCollider>();
    // The observer registers itself when it starts, so a test must step a frame before the button
    // can be found.
    object->AddComponent<game::ButtonObserver>();
    return *collider;
  }
};

TEST_F(UpgradesTest, LevelsCostTheirPriceUpToLevelFive) {
  // The five level prices in order, plus 100 that must be left over: neither the sixth call nor
  // the 500 shield may touch it.
  MakeShop(500 + 1500 + 3000 + 10000 + 30000 + 100);
  auto& upgrades = Make<game::UpgradesController>();
  int events = 0;
  upgrades.UpdateUpgradesEvent.Add([&] { ++events; });
  for (int level = 1; level <= 6; ++level) upgrades.Upgrade(Upgrade::SmallCar);  // the sixth buys nothing
  EXPECT_EQ(upgrades.GetActualLevel(Upgrade::SmallCar), 5);
  EXPECT_EQ(engine::Settings::GetInt("SmallCar", -1), 5);
  // The default of -1 tells a stored 0 from a missing key, though no nitro was ever bought.
  EXPECT_EQ(engine::Settings::GetInt("Nitro", -1), 0);  // all four level keys written
  EXPECT_EQ(wallet->coinsAmount, 100);
  EXPECT_EQ(events, 5);
  upgrades.Upgrade(Upgrade::Shield);  // 500 > 100: nothing changes
  EXPECT_EQ(upgrades.GetActualLevel(Upgrade::Shield), 0);
  EXPECT_EQ(events, 5);
}

TEST_F(UpgradesTest, StockIsBoughtUsedAndNeverNegative) {
  // Written before the controller is made, since that is when the stock is read.
  engine::Settings::SetInt("SecondChanceBoost", -3);  // a damaged store loads as 0
  MakeShop(2300);
  auto& upgrades = Make<game::UpgradesController>();
  EXPECT_EQ(upgrades.GetTimeOffersAmount(Offer::SecondChanceBoost), 0);
  int events = 0;
  upgrades.UpdateUpgradesEvent.Add([&] { ++events; });

  upgrades.UseTimeOffer(Offer::JetStartBoost);  // empty: stays 0, still stored and raised
  EXPECT_EQ(engine::Settings::GetInt("JetStartBoost", -1), 0);
  EXPECT_EQ(events, 1);

  // The coins run 2300, 300, 0, so the second purchase shows that a price equal to the balance is
  // accepted.
  upgrades.BuyTimeOffer(Offer::JetStartBoost);  // 2000
  upgrades.BuyTimeOffer(Offer::SecondChanceBoost);  // 300, exactly what is left
  upgrades.BuyTimeOffer(Offer::DoubleScoreBoost);  // 3000: short
  EXPECT_EQ(upgrades.GetTimeOffersAmount(Offer::JetStartBoost), 1);
  EXPECT_EQ(upgrades.GetTimeOffersAmount(Offer::SecondChanceBoost), 1);
  EXPECT_EQ(upgrades.GetTimeOffersAmount(Offer::DoubleScoreBoost), 0);
  EXPECT_EQ(engine::Settings::GetInt("JetStartBoost"), 1);
  EXPECT_EQ(engine::Settings::GetInt("Coins_JetStart"), 1);  // the consumable's flag is stored too
  EXPECT_EQ(wallet->coinsAmount, 0);
  // One event from the use on empty stock and two from the purchases that went through; the
  // refused one raises none.
  EXPECT_EQ(events, 3);
  upgrades.UseTimeOffer(Offer::JetStartBoost);
  EXPECT_EQ(engine::Settings::GetInt("JetStartBoost"), 0);
}

TEST_F(UpgradesTest, TheUpgradeScreenButtonsBuyByName) {
  MakeShop(100000);
  // Made before the buttons start, because they register with it.
  Make<game::TouchObserver>("Touch");
  auto& upgrades = Make<game::UpgradesController>();
  engine::Collider& headStart = Button("HeadStartBoost");
  engine::Collider& nitro = Button("NitroBoost");
  engine::Collider& other = Button("Settings");
  Step();  // the buttons start and register
  // Buttons with names the shop does not sell are collected too; they are told apart only when
  // pressed.
  ASSERT_EQ(upgrades.buttons.size(), 3u);

  // Passing the button's own collider counts as a tap, and null as a release elsewhere. Of the
  // four calls only the first two buy: 2000 for the boost and 500 for the first nitro level.
  headStart.GetGameObject().GetComponent<game::ButtonObserver>()->OnTouchUp(&headStart);
  nitro.GetGameObject().GetComponent<game::ButtonObserver>()->OnTouchUp(&nitro);
  other.GetGameObject().GetComponent<game::ButtonObserver>()->OnTouchUp(&other);
  nitro.GetGameObject().GetComponent<game::ButtonObserver>()->OnTouchUp(nullptr);  // a release only
  EXPECT_EQ(upgrades.GetTimeOffersAmount(Offer::JetStartBoost), 1);
  EXPECT_EQ(upgrades.GetActualLevel(Upgrade::Nitro), 1);
  EXPECT_EQ(wallet->coinsAmount, 100000 - 2000 - 500);

  upgrades.SetIgnoreButtons(true);  // the scroller is dragged
  // There are coins enough for level 2, so only the ignore flag stops this purchase.
  upgrades.ButtonAction(&nitro);
  EXPECT_EQ(upgrades.GetActualLevel(Upgrade::Nitro), 1);
}

TEST_F(UpgradesTest, LabelsFollowLevelsAndStock) {
  MakeShop(10000);
  auto& upgrades = Make<game::UpgradesController>();
  auto& lights = Make<game::UpgradeLevel>("Lights");
  lights.upgradeType = Upgrade::Shield;
  for (int i = 0; i < 5; ++i) lights.levelIndicators.emplace_back(engine::GameObject::Create("Light"));
  auto& counter = Make<game::TimeOffersCounter>("Counter");
  counter.timeOfferType = Offer::SecondChanceBoost;
  counter.spriteFont = counter.GetGameObject().AddComponent<engine::SpriteFont>();
  // Lets the labels start; the counter shows "0" before anything is bought.
  Step();
  EXPECT_EQ(counter.spriteFont->text, "0");
  upgrades.Upgrade(Upgrade::Shield);
  upgrades.Upgrade(Upgrade::Shield);
  upgrades.BuyTimeOffer(Offer::SecondChanceBoost);
  // At level 2 the indicators 0 and 1 are lit and 2 to 4 are dark.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lights.levelIndicators[static_cast<std::size_t>(i)]->ActiveSelf(), i < 2);
  EXPECT_EQ(counter.spriteFont->text, "1");
  // Through a size adjuster the stock is fitted into its box.
  auto* fitted = counter.GetGameObject().AddComponent<game::ObjectSizeAdjuster>();
  // A box far smaller than the text forces the scale below 1, which shows that the adjuster was
  // really used.
  fitted->boundingBox = {0.01f, 0.01f};
  counter.sizeAdjuster = fitted;
  upgrades.BuyTimeOffer(Offer::SecondChanceBoost);
  EXPECT_EQ(counter.spriteFont->text, "2");
  EXPECT_LT(counter.GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
