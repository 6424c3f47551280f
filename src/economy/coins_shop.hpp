#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace game {

// The coin price list and the one place where coins are spent: the 39 coin products, the price
// of each power-up upgrade level and of each vehicle parameter upgrade level, and a stored unlock
// flag per product ("Coins_" + product name, 1 = unlocked; flags are never cleared).
//
// A purchase with coins (`UnlockProductForCoins`, `UnlockProductWithResult`, `UpgradeForCoins`,
// `BuyCrashProtection`):
//   - short of coins: the fail sound, the coin-shop board of the current scene's router, nothing
//     charged or stored;
//   - otherwise (an equal balance is enough): the success sound, the price taken from the wallet,
//     the wallet stored, then the product's flag stored and the purchase event raised.
// The payment and what it buys are stored in one settings write group, so the price paid never
// reaches the disk without the item (a caller that stores the item itself, as the upgrades do,
// opens the group around both).
//
// Remote price lists from the legacy bridge overlay the built-in prices once the bridge says they
// are ready (it never does in this system); −1 keeps a built-in price.
class CoinsShop : public engine::Component {
 public:
  enum class ProductType : std::int32_t {
    JetStart = 0,
    SecondChance = 1,
    DoubleScore = 2,
    UpgradeCoinMagnet = 3,
    UpgradeShield = 4,
    UpgradeSmallCar = 5,
    UpgradeNitro = 6,
    CrashProtection = 7,
    Color1 = 8,
    Color2 = 9,
    Color3 = 10,
    Color4 = 11,
    Color5 = 12,
    Color6 = 13,
    Color7 = 14,
    Color8 = 15,
    VehicleUpgradeSpeed = 16,
    VehicleUpgradeHandling = 17,
    VehicleUpgradeBraking = 18,
    Vehicle1 = 19,
    Vehicle2 = 20,
    Vehicle3 = 21,
    Vehicle4 = 22,
    Vehicle5 = 23,
    Vehicle6 = 24,
    Vehicle7 = 25,
    Vehicle8 = 26,
    Vehicle9 = 27,
    Vehicle10 = 28,
    Location3 = 29,
    Location4 = 30,
    Wheel1 = 31,
    Wheel2 = 32,
    Wheel3 = 33,
    Wheel4 = 34,
    Wheel5 = 35,
    Wheel6 = 36,
    Wheel7 = 37,
    Wheel8 = 38,
  };
  static constexpr int kProductCount = 39;
  static constexpr int kLevelCount = 6;  // upgrade levels 0..5; level 0 is never charged
  static constexpr const char* kUnlockPrefix = "Coins_";

  // The price lists the legacy bridge delivers. Positions: time offers from product 0, colours
  // from 8, vehicles from 19, locations from 29, wheels from 31 (a longer list runs into the next
  // group and a later list overwrites it); upgrade lists from level 1.
  struct RemotePrices {
    std::vector<int> timeOffers;
    std::vector<int> colors;
    std::vector<int> vehicles;
    std::vector<int> locations;
    std::vector<int> wheels;
    std::vector<int> upgrades;
    std::vector<int> vehicleUpgrades;
    int crashProtection = -1;
  };

  static CoinsShop* Instance();

  // The enumeration name ("Vehicle3"); "" outside 0-38.
  static const char* ProductName(ProductType product);
  // "Coins_" + the product's name.
  static std::string UnlockKey(ProductType product);
  [[nodiscard]] static bool IsValid(ProductType product);

  // Starts the wait for the bridge's remote prices.
  void Start() override;

  [[nodiscard]] bool IsProductUnlocked(ProductType product) const;
  // Stores the unlock flag and raises the purchase event; charges nothing.
  void UnlockProduct(ProductType product);
  void UnlockProductForCoins(ProductType product);
  bool UnlockProductWithResult(ProductType product);
  // Pays the price of reaching `level` (vehicle or power-up list); sets no flag.
  bool UpgradeForCoins(int level, bool vehicleUpgrade);
  bool BuyCrashProtection();
  // Takes the product's price from the wallet without any check, sound, store or flag.
  void ChargeProductFee(ProductType product);
  [[nodiscard]] bool IsProductAvailable(ProductType product) const;
  [[nodiscard]] int GetPrice(ProductType product) const;
  [[nodiscard]] int GetUpgradePrice(int level) const;
  [[nodiscard]] int GetVehicleUpgradePrice(int level) const;

  // Overlays the remote lists on the prices and sets `pricesReady`. A negative entry other than
  // −1 is a malformed price and keeps the built-in one too (logged).
  void ApplyRemotePrices(const RemotePrices& remote);

  engine::Event<ProductType> PurchaseProductForCoinsEvent{"PurchaseProductForCoinsEvent"};

  bool pricesReady = false;
  std::array<int, kProductCount> productPrice = DefaultProductPrices();
  std::array<int, kLevelCount> upgradesPrice{0, 500, 1500, 3000, 10000, 30000};
  std::array<int, kLevelCount> vehicleUpgradesPrice{0, 1000, 2000, 3000, 4000, 5000};

  static constexpr std::array<int, kProductCount> DefaultProductPrices() {
    return {2000, 300,  3000, 0,    0,    0,     0,     1000,  500,    500,   500,   1000,  2000,
            2000, 2000, 2000, 0,    0,    0,     2750,  2750,  7250,   14000, 30000, 70000, 90000,
            140000, 170000, 350000, 15000, 30000, 500, 500, 500, 500, 1000, 2000, 2000, 2000};
  }

 private:
  // Steps 1-2 of a purchase: false (with the fail feedback) when the wallet is short.
  bool Pay(int price);
  void OpenCoinShopBoard();
  engine::Routine RemotePriceOverlay();

  static engine::Ref<CoinsShop> instance_;
};

}  // namespace game
