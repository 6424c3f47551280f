/*
 * Checks how coins are spent: the price and key tables, the buying operations of the shop, the
 * overlay of remote prices, the stepwise vehicle upgrades and the storing of a purchase. MakeShop
 * sets up a shop with a given balance, and the tests then compare the wallet in memory, the stored
 * settings, sounds, events and the shown board, because these can differ from one another. The
 * last test leaves the shared setup and buys in a forked process, to see what is on the disk after
 * a sudden end.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "economy/economy_fixture.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "src/economy/vehicle_upgrades.hpp"

namespace {

using economy_testing::EconomyFixture;
using Product = game::CoinsShop::ProductType;
using Sound = game::SoundController::SoundType;

class CoinsShopTest : public EconomyFixture {};

TEST_F(CoinsShopTest, NamesAndBuiltInPricesFollowTheProductTable) {
  struct Row {
    Product product;
    const char* key;
    int price;
  };
  // The first and last product of every group, where an index slip would show.
  for (const Row& row : {Row{Product::JetStart, "Coins_JetStart", 2000}, Row{Product::CrashProtection, "Coins_CrashProtection", 1000},
                         Row{Product::Color1, "Coins_Color1", 500}, Row{Product::Color8, "Coins_Color8", 2000},
                         Row{Product::VehicleUpgradeBraking, "Coins_VehicleUpgradeBraking", 0},
                         Row{Product::Vehicle1, "Coins_Vehicle1", 2750}, Row{Product::Vehicle10, "Coins_Vehicle10", 350000},
                         Row{Product::Location3, "Coins_Location3", 15000}, Row{Product::Wheel1, "Coins_Wheel1", 500},
                         Row{Product::Wheel8, "Coins_Wheel8", 2000}}) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(game::CoinsShop::UnlockKey(row.product), row.key);
    // The product's enum value is its position in the price table, so inserting a product shifts
    // the price of all that follow.
    EXPECT_EQ(game::CoinsShop::DefaultProductPrices()[static_cast<std::size_t>(row.product)], row.price);
  }
}

// Every buying operation against a balance one short of, equal to and one above its price.
TEST_F(CoinsShopTest, PurchasesPayOnlyWithEnoughCoins) {
  struct Operation {
    const char* name;
    int price;
    // UnlockProductForCoins gives no result, so its entry returns a fixed true and the result
    // check below leaves it out.
    std::function<bool(game::CoinsShop&)> buy;
    const char* flag;  // the unlock flag it stores, or none
  };
  const Operation operations[] = {
      {"UnlockProductForCoins", 7250, [](game::CoinsShop& s) { s.UnlockProductForCoins(Product::Vehicle3); return true; },
       "Coins_Vehicle3"},
      {"UnlockProductWithResult", 500, [](game::CoinsShop& s) { return s.UnlockProductWithResult(Product::Color1); },
       "Coins_Color1"},
      {"UpgradeForCoins vehicle", 2000, [](game::CoinsShop& s) { return s.UpgradeForCoins(2, true); }, nullptr},
      {"UpgradeForCoins power-up", 3000, [](game::CoinsShop& s) { return s.UpgradeForCoins(3, false); }, nullptr},
      {"BuyCrashProtection", 1000, [](game::CoinsShop& s) { return s.BuyCrashProtection(); }, nullptr},
  };
  for (const Operation& op : operations) {
    for (const int offset : {-1, 0, 1}) {
      SCOPED_TRACE(std::string(op.name) + " offset " + std::to_string(offset));
      // Sounds, events and stored flags are counted from zero, so each price and offset pair gets
      // a fresh start.
      Restart();
      const int balance = op.price + offset;
      MakeShop(balance);
      int events = 0;
      shop->PurchaseProductForCoinsEvent.Add([&](Product) { ++events; });
      const bool enough = offset >= 0;

      const bool result = op.buy(*shop);

      if (std::string(op.name) != "UnlockProductForCoins") {
        EXPECT_EQ(result, enough);
      }
      EXPECT_EQ(sounds->PlayedCount(Sound::InAppSuccesful), enough ? 1 : 0);
      EXPECT_EQ(sounds->PlayedCount(Sound::InAppFail), enough ? 0 : 1);
      // What remains after paying is the offset itself: for a price of 500 and offset 1 the
      // balance is 501 and 1 is left, while with offset -1 the 499 stay untouched.
      EXPECT_EQ(wallet->coinsAmount, enough ? offset : balance);
      EXPECT_EQ(engine::Settings::GetInt("my_coins"), enough ? offset : balance);
      if (op.flag) {
        EXPECT_EQ(engine::Settings::GetInt(op.flag, 0), enough ? 1 : 0);
      }
      // Reads as (enough && op.flag) ? 1 : 0. Only the product unlocks raise the event; upgrades
      // and crash protection take the coins without it.
      EXPECT_EQ(events, enough && op.flag ? 1 : 0);
      EXPECT_EQ(router->actualBoard == game::GuiController::BoardType::ShopCoins, !enough);
    }
  }
}

TEST_F(CoinsShopTest, ShortInTheMenuFallsBackToTheRouterThatExists) {
  MakeShop(10, /*menu=*/true);
  EXPECT_FALSE(shop->UnlockProductWithResult(Product::Wheel2));
  EXPECT_EQ(router->actualBoard, game::GuiController::BoardType::ShopCoins);
  EXPECT_TRUE(log.Contains("no menu board router; the other router shows its coin shop"));
}

TEST_F(CoinsShopTest, BuyingAgainChargesAgainAndAFlagOtherThanOneIsLocked) {
  // Exactly two purchases at 500 each: the shop does not check whether the product is already
  // owned.
  MakeShop(1000);
  EXPECT_TRUE(shop->UnlockProductWithResult(Product::Wheel1));
  EXPECT_TRUE(shop->UnlockProductWithResult(Product::Wheel1));
  EXPECT_EQ(wallet->coinsAmount, 0);
  EXPECT_TRUE(shop->IsProductUnlocked(Product::Wheel1));
  // Written past the shop; only a stored value of exactly 1 counts as unlocked.
  engine::Settings::SetInt("Coins_Wheel2", 2);
  EXPECT_FALSE(shop->IsProductUnlocked(Product::Wheel2));
}

TEST_F(CoinsShopTest, AFeeAboveTheBalanceLeavesZeroUnstored) {
  MakeShop(1500);
  int changes = 0;
  wallet->eventCoinsAmountChanged.Add([&] { ++changes; });
  // The fee is 2000 against 1500 coins, so the wallet stops at 0 instead of -500. This call
  // reports the change but plays no sound and sets no unlock flag, and the stored balance stays at
  // 1500.
  shop->ChargeProductFee(Product::JetStart);
  EXPECT_EQ(wallet->coinsAmount, 0);
  EXPECT_EQ(engine::Settings::GetInt("my_coins"), 1500);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sounds->PlayedTotal(), 0);
  EXPECT_FALSE(shop->IsProductUnlocked(Product::JetStart));
}

TEST_F(CoinsShopTest, OutOfRangeProductsAndLevelsBuyNothing) {
  MakeShop(100000);
  EXPECT_FALSE(shop->UnlockProductWithResult(static_cast<Product>(39)));
  EXPECT_FALSE(shop->UpgradeForCoins(6, true));
  EXPECT_FALSE(shop->UpgradeForCoins(-1, false));
  EXPECT_EQ(wallet->coinsAmount, 100000);
  // One error for each of the three refused calls.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

TEST_F(CoinsShopTest, RemoteListsOverlayTheirPositions) {
  struct Case {
    const char* name;
    game::CoinsShop::RemotePrices remote;
    std::function<void(const game::CoinsShop&)> check;
  };
  const auto defaults = game::CoinsShop::DefaultProductPrices();
  // The lists are written in order into one price table, each from the first position of its
  // group, and can run on into the next group. A -1 leaves its position as it was.
  const Case cases[] = {
      {"all -1 keeps every price, crash protection included",
       {{-1, -1, -1}, {-1}, {-1}, {-1}, {-1}, {-1}, {-1}, -1},
       [&](const game::CoinsShop& s) {
         EXPECT_EQ(s.productPrice, defaults);
         EXPECT_EQ(s.GetUpgradePrice(5), 30000);
       }},
      {"ten colours run into the vehicle upgrade prices",
       {{}, {1, 2, 3, 4, 5, 6, 7, 8, 9, -1}, {}, {}, {}, {}, {}, 1200},
       [](const game::CoinsShop& s) {
         EXPECT_EQ(s.GetPrice(Product::Color1), 1);
         EXPECT_EQ(s.GetPrice(Product::Color8), 8);
         // Ten values for eight colours: the ninth lands on the speed upgrade and the tenth, -1,
         // on handling.
         EXPECT_EQ(s.GetPrice(Product::VehicleUpgradeSpeed), 9);
         EXPECT_EQ(s.GetPrice(Product::VehicleUpgradeHandling), 0);  // -1 keeps it
         EXPECT_EQ(s.GetPrice(Product::CrashProtection), 1200);
       }},
      {"a later list overwrites a longer earlier one",
       {{}, {}, {}, {11, 12, 13}, {21}, {}, {}, -1},
       [](const game::CoinsShop& s) {
         // The list starts at Location3, so 12 is Location4 and 13 runs on to Wheel1, where the
         // wheel list then writes 21.
         EXPECT_EQ(s.GetPrice(Product::Location4), 12);
         EXPECT_EQ(s.GetPrice(Product::Wheel1), 21);
       }},
      {"seven upgrade prices change levels 1-5 only",
       {{}, {}, {}, {}, {}, {1, 2, 3, 4, 5, 6, 7}, {-1, 20}, -1},
       [](const game::CoinsShop& s) {
         // Level 0 stays free and the first value belongs to level 1; the sixth and seventh have
         // no level and are dropped.
         EXPECT_EQ(s.GetUpgradePrice(0), 0);
         EXPECT_EQ(s.GetUpgradePrice(1), 1);
         EXPECT_EQ(s.GetUpgradePrice(5), 5);
         EXPECT_EQ(s.GetVehicleUpgradePrice(1), 1000);
         EXPECT_EQ(s.GetVehicleUpgradePrice(2), 20);
       }},
      {"a negative price other than -1 counts as -1",
       {{-5}, {}, {-100}, {}, {}, {-2}, {}, -7},
       [&](const game::CoinsShop& s) {
         EXPECT_EQ(s.productPrice, defaults);
         EXPECT_EQ(s.GetUpgradePrice(1), 500);
       }},
  };
  MakeShop(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Prices are overlaid in place, so every case needs a shop that still has the built-in ones.
    game::CoinsShop& fresh = Make<game::CoinsShop>("Fresh");
    EXPECT_FALSE(fresh.pricesReady);
    fresh.ApplyRemotePrices(c.remote);
    EXPECT_TRUE(fresh.pricesReady);
    c.check(fresh);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "remote price -5 in TimeOffersPrices"));
}

TEST_F(CoinsShopTest, VehicleUpgradesBuyStepsUpToTheLast) {
  MakeShop(2000);
  auto& upgrades = Make<game::VehicleUpgrades>();
  using Parameter = game::VehicleUpgrades::ParameterType;
  int events = 0;
  upgrades.UpgradeVehicleEvent.Add([&] { ++events; });

  upgrades.Upgrade(game::PlayerVehicleType::Vehicle3, Parameter::Speed);  // level 1 costs 1000
  EXPECT_EQ(wallet->coinsAmount, 1000);
  EXPECT_EQ(engine::Settings::GetInt("Vehicle3Speed", -1), 1);
  // The fallback of -1 tells a stored 0 from a missing key: one upgrade saves the levels of all
  // vehicles.
  EXPECT_EQ(engine::Settings::GetInt("Vehicle10Braking", -1), 0);  // all 30 keys written
  upgrades.Upgrade(game::PlayerVehicleType::Vehicle3, Parameter::Speed);  // level 2 costs 2000: short
  EXPECT_EQ(upgrades.GetActualLevel(game::PlayerVehicleType::Vehicle3, Parameter::Speed), 1);
  EXPECT_EQ(engine::Settings::GetInt("Vehicle3Speed"), 1);
  EXPECT_EQ(events, 1);

  engine::Settings::SetInt("Vehicle1Handling", 5);
  // Levels are kept in memory, so a value written straight to the settings counts only after Load.
  upgrades.Load();
  upgrades.Upgrade(game::PlayerVehicleType::Vehicle1, Parameter::Handling);  // at the last level
  EXPECT_EQ(wallet->coinsAmount, 1000);
  // One success and one failure from the first two calls; at the last level Upgrade makes no sound
  // and takes no coins.
  EXPECT_EQ(sounds->PlayedTotal(), 2);
  EXPECT_EQ(events, 1);
}

// A purchase stores the payment and the item together: a process killed between the two (here
// inside the purchase event, after both writes) leaves neither on the disk.
TEST_F(CoinsShopTest, APurchaseIsStoredWholeAcrossAReopen) {
  // The process id keeps test runs at the same time out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("economy_group_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "settings.db";
  Host().Quit();
  for (const bool kill : {true, false}) {
    SCOPED_TRACE(kill ? "killed" : "finished");
    std::filesystem::remove(file);
    {
      // The inner scope closes the store before the fork, since an open SQLite connection must not
      // be carried into a child process.
      auto store = engine::SqliteSettingsStore::Open(file);
      store->SetInt("my_coins", 600);
    }
    const pid_t child = ::fork();
    if (child == 0) {
      engine::EngineOptions options;
      options.settings = engine::SqliteSettingsStore::Open(file);
      engine_.reset();
      engine_ = std::make_unique<engine::Engine>(std::move(options));
      MakeShop(600);
      engine::Settings::SetInt("my_coins", 600);
      // Ends the child in the middle of the purchase. _exit runs no destructors, so nothing still
      // pending can be written on the way out.
      shop->PurchaseProductForCoinsEvent.Add([&](Product) {
        if (kill) ::_exit(0);
      });
      // The finished run also leaves through _exit, so the purchase must be on the disk when this
      // call returns. It also keeps the child from going on into the test runner.
      const bool bought = shop->UnlockProductWithResult(Product::Wheel3);
      ::_exit(bought ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    // Both runs exit with 0 when they go as planned, so a crash or a refused purchase in the child
    // stops the test here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = engine::SqliteSettingsStore::Open(file);
    // Wheel3 costs 500: the finished run leaves 100 and the flag, the killed run the original 600
    // and no flag.
    EXPECT_EQ(store->GetInt("my_coins"), kill ? 600 : 100);
    EXPECT_EQ(store->GetInt("Coins_Wheel3", 0), kill ? 0 : 1);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
