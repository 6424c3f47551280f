/*
 * Checks the boosts offered before a race: how a tap is settled from stock, from coins or by
 * opening the coin board, how each offer's look follows its state, and how a jet start shares the
 * coin magnet with the power-up. MakeBoard builds the scene in dependency order, and tests then
 * tap through the controller by collider. Wallet, stock and offer flags are compared afterwards,
 * since a tap may change all three.
 */
#include "economy/economy_fixture.hpp"
#include "engine/physics/box_collider.hpp"
#include "src/economy/time_offer.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/world/coin.hpp"
#include "src/world/coins_spawner.hpp"

namespace {

using economy_testing::EconomyFixture;
using Offer = game::UpgradesController::TimeOfferType;
using Sound = game::SoundController::SoundType;

// A game scene's pre-race board with its three offers, each with its three looks.
class TimeOffersTest : public EconomyFixture {
 protected:
  // May be called again after a Restart, so colliders of the earlier scene are dropped first. The
  // stock is written before the upgrades controller is made, because the controller loads it from
  // the settings.
  void MakeBoard(int coins, int jetStartStock) {
    colliders.clear();
    engine::Settings::SetInt("JetStartBoost", jetStartStock);
    MakeShop(coins);
    upgrades = &Make<game::UpgradesController>("Upgrades");
    state = &Make<game::GameplayState>("State");
    offers = &Make<game::TimeOffersController>("Offers");
    // The creation order sets the indices Tap uses: 0 is the jet start, 1 the second chance, 2 the
    // double score.
    offers->jetStart = MakeOffer("JetStart", Offer::JetStartBoost);
    offers->secondChance = MakeOffer("SecondChance", Offer::SecondChanceBoost);
    offers->doubleScore = MakeOffer("DoubleScore", Offer::DoubleScoreBoost);
    Step(2);
  }
  game::TimeOffer* MakeOffer(const char* name, Offer type) {
    engine::GameObject* object = engine::GameObject::Create(name);
    colliders.push_back(object->AddComponent<engine::BoxCollider>());
    auto* offer = object->AddComponent<game::TimeOffer>();
    offer->offerType = type;
    offer->price = engine::GameObject::Create("Price");
    offer->use = engine::GameObject::Create("Use");
    offer->used = engine::GameObject::Create("Used");
    return offer;
  }
  // Goes straight to the controller, so no touch input or registered button is needed.
  void Tap(int offer) { offers->ButtonAction(colliders[static_cast<std::size_t>(offer)]); }

  // These point into the current scene and are renewed by MakeBoard; do not use them between a
  // Restart and the next MakeBoard.
  game::UpgradesController* upgrades = nullptr;
  game::GameplayState* state = nullptr;
  game::TimeOffersController* offers = nullptr;
  std::vector<engine::Collider*> colliders;
};

TEST_F(TimeOffersTest, AnOfferComesFromStockElseIsPaidElsePausesForCoins) {
  struct Case {
    const char* name;
    int coins;
    int stock;
    bool enabled;
    int coinsAfter;
    int stockAfter;
    bool paused;
  };
  // The jet start costs 2000. Stock is used first and leaves the coins alone (2 becomes 1);
  // without stock, 2500 - 2000 leaves 500; 1999 is one coin short, so nothing is taken and the
  // game pauses.
  for (const Case& c : {Case{"from stock", 0, 2, true, 0, 1, false},
                        Case{"paid on the spot", 2500, 0, true, 500, 0, false},
                        Case{"short of coins", 1999, 0, false, 1999, 0, true}}) {
    SCOPED_TRACE(c.name);
    Restart();
    MakeBoard(c.coins, c.stock);
    game::TimeOffer& jet = *offers->jetStart.Get();
    Tap(0);
    EXPECT_EQ(offers->JetStartEnabled(), c.enabled);
    EXPECT_EQ(jet.isEnabled, c.enabled);
    EXPECT_EQ(wallet->coinsAmount, c.coinsAfter);
    EXPECT_EQ(engine::Settings::GetInt("my_coins"), c.coins);  // a fee is stored with the run's coins
    EXPECT_EQ(upgrades->GetTimeOffersAmount(Offer::JetStartBoost), c.stockAfter);
    EXPECT_EQ(sounds->PlayedCount(Sound::Button), c.enabled ? 1 : 0);
    EXPECT_EQ(jet.used->ActiveSelf() && !jet.price->ActiveSelf(), c.enabled);  // the "used" look
    EXPECT_EQ(engine::Time::TimeScale(), c.paused ? 0.0f : 1.0f);
    EXPECT_EQ(router->actualBoard == game::GuiController::BoardType::GetSomeCoins, c.paused);
  }
}

TEST_F(TimeOffersTest, TheWalletIsAskedAtTapTimeAndASecondTapDoesNothing) {
  MakeBoard(0, 0);
  game::TimeOffer& doubleScore = *offers->doubleScore.Get();
  EXPECT_FALSE(doubleScore.isAvailable);
  wallet->coinsAmount = 3000;  // changed without the wallet's event: the look is stale
  Tap(2);
  EXPECT_TRUE(offers->DoubleScoreEnabled());
  EXPECT_EQ(wallet->coinsAmount, 0);
  // Refilled so that a second purchase would be affordable: if the tap were accepted, the balance
  // would drop to 0 again.
  wallet->coinsAmount = 3000;
  Tap(2);
  EXPECT_EQ(wallet->coinsAmount, 3000);
  EXPECT_EQ(sounds->PlayedCount(Sound::Button), 1);
}

TEST_F(TimeOffersTest, LooksShowPriceOrUseAndFollowTheStock) {
  MakeBoard(100, 1);
  const game::TimeOffer& jet = *offers->jetStart.Get();
  const game::TimeOffer& second = *offers->secondChance.Get();
  // Prices never become ready here, so the looks follow the wallet's and the stock's events.
  wallet->IncreaseCoins(0, false);
  // Adding zero coins raised the wallet's event without changing the balance, which was enough to
  // refresh the looks.
  EXPECT_TRUE(jet.isBought);
  EXPECT_TRUE(jet.use->ActiveSelf());
  EXPECT_FALSE(jet.price->ActiveSelf());
  EXPECT_FALSE(second.isBought);
  EXPECT_TRUE(second.price->ActiveSelf());
  // The 100 coins are below the second chance's price of 300.
  EXPECT_FALSE(second.isAvailable);
  // Takes the only item, so the stock event alone must turn the look from "use" back to the price.
  upgrades->UseTimeOffer(Offer::JetStartBoost);
  EXPECT_FALSE(jet.isBought);
  EXPECT_TRUE(jet.price->ActiveSelf());
}

// The coin magnet the jet start switched on stays on when the magnet power-up runs at its end.
TEST_F(TimeOffersTest, AJetStartDuringTheMagnetLeavesTheMagnetOn) {
  MakeBoard(0, 0);
  auto& powerUps = Make<game::PowerUpsManagerNew>("PowerUps");
  auto& coins = Make<game::CoinsSpawner>("Coins");
  auto* coin = engine::GameObject::Create("Coin")->AddComponent<game::Coin>();
  // The magnet is switched on coin by coin, so the coin has to be in the spawner's list before the
  // offers are hidden.
  coins.allCoins.emplace_back(coin);
  // Set directly instead of by a tap, so neither coins nor stock are needed.
  offers->jetStartEnabled = true;
  offers->HideTimeOffers();
  EXPECT_TRUE(coin->isMagnet);
  EXPECT_TRUE(coins.maxCoinsLevel);
  // Set after the jet start has begun; its end reads this flag to decide whether the coins keep
  // their magnet.
  powerUps.isMagnetTurnOn = true;
  // 660 frames, or 11 seconds, run past the end of the jet start. The raised coin level is then
  // taken back, while the magnet stays.
  Step(60 * 11);
  EXPECT_FALSE(offers->WaitForTimeOffers());
  EXPECT_FALSE(coins.maxCoinsLevel);
  EXPECT_TRUE(coin->isMagnet);
  EXPECT_FALSE(offers->jetStart->Enabled());
}

}  // namespace
