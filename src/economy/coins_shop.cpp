/*
 * Sells products and upgrade levels for coins, with CoinsManager holding the balance and the
 * settings store holding the unlock flags. A purchase opens a write group and goes through Pay,
 * which compares, charges and saves; a product's flag and event follow only if Pay succeeded.
 * Prices sit in three arrays that start with built-in values until ApplyRemotePrices overlays
 * them. Product numbers index the name and price arrays directly, so the enumeration and both
 * arrays must keep the same order.
 */
#include "src/economy/coins_shop.hpp"

#include <string>

#include "src/economy/coins_manager.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/boards/main_menu.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/loading_settings.hpp"

namespace game {

engine::Ref<CoinsShop> CoinsShop::instance_;

namespace {

// Each name is also the tail of a stored key, so renaming one would lose the flags already saved
// under it: product 21 is kept as Coins_Vehicle3.
constexpr std::array<const char*, CoinsShop::kProductCount> kProductNames = {
    "JetStart",  "SecondChance", "DoubleScore", "UpgradeCoinMagnet", "UpgradeShield", "UpgradeSmallCar",
    "UpgradeNitro", "CrashProtection", "Color1", "Color2", "Color3", "Color4", "Color5", "Color6", "Color7",
    "Color8", "VehicleUpgradeSpeed", "VehicleUpgradeHandling", "VehicleUpgradeBraking", "Vehicle1", "Vehicle2",
    "Vehicle3", "Vehicle4", "Vehicle5", "Vehicle6", "Vehicle7", "Vehicle8", "Vehicle9", "Vehicle10",
    "Location3", "Location4", "Wheel1", "Wheel2", "Wheel3", "Wheel4", "Wheel5", "Wheel6", "Wheel7", "Wheel8"};

void PlaySound(SoundController::SoundType sound) {
  if (SoundController* sounds = SoundController::Instance()) sounds->PlaySound(sound);
}

bool ValidLevel(int level) { return level >= 0 && level < CoinsShop::kLevelCount; }

void LogBadProduct(const char* operation, CoinsShop::ProductType product) {
  engine::Debug::LogError(std::string("CoinsShop.") + operation + ": no product " +
                          std::to_string(static_cast<int>(product)) + "; nothing done");
}

// An overlay entry: −1 keeps the built-in price; any other negative value is malformed and keeps
// it too.
int RemoteEntry(int value, const char* list) {
  // Zero passes as a real price and makes the product free, while -5 is logged and turned into -1.
  if (value >= -1) return value;
  engine::Debug::LogError(std::string("CoinsShop: remote price ") + std::to_string(value) + " in " + list +
                          " is negative; the built-in price stays");
  return -1;
}

}  // namespace

CoinsShop* CoinsShop::Instance() { return CachedInstance(instance_); }

const char* CoinsShop::ProductName(ProductType product) {
  return IsValid(product) ? kProductNames[static_cast<std::size_t>(product)] : "";
}

std::string CoinsShop::UnlockKey(ProductType product) { return std::string(kUnlockPrefix) + ProductName(product); }

bool CoinsShop::IsValid(ProductType product) {
  const int index = static_cast<int>(product);
  return index >= 0 && index < kProductCount;
}

void CoinsShop::Start() { StartRoutine("RemotePriceOverlay", RemotePriceOverlay()); }

engine::Routine CoinsShop::RemotePriceOverlay() {
  co_await engine::NextFrame{};
  while (!PluginsBinding::coinPricesReady) co_await engine::EndOfFrame{};
  ApplyRemotePrices({PluginsBinding::timeOffersPrices, PluginsBinding::colorsPrices, PluginsBinding::vehiclesPrices,
                     PluginsBinding::locationsPrices, PluginsBinding::wheelsPrices, PluginsBinding::upgradesPrices,
                     PluginsBinding::vehicleUpgradesPrices, PluginsBinding::crashProtectionPrice});
}

bool CoinsShop::IsProductUnlocked(ProductType product) const {
  // Only the exact value 1 counts as unlocked; an absent key reads as 0.
  return IsValid(product) && engine::Settings::GetInt(UnlockKey(product), 0) == 1;
}

void CoinsShop::UnlockProduct(ProductType product) {
  if (!IsValid(product)) return LogBadProduct("UnlockProduct", product);
  engine::Settings::SetInt(UnlockKey(product), 1);
  // Raised after the flag is stored, because listeners such as CoinsProductPadlock call
  // IsProductUnlocked while handling it.
  PurchaseProductForCoinsEvent.Raise(product);
}

void CoinsShop::UnlockProductForCoins(ProductType product) { UnlockProductWithResult(product); }

bool CoinsShop::UnlockProductWithResult(ProductType product) {
  if (!IsValid(product)) {
    LogBadProduct("UnlockProductWithResult", product);
    return false;
  }
  // Opened before Pay because Pay already saves the balance; it stays open until the return, after
  // UnlockProduct has stored the flag.
  engine::Settings::WriteGroup group;
  if (!Pay(productPrice[static_cast<std::size_t>(product)])) return false;
  UnlockProduct(product);
  return true;
}

bool CoinsShop::UpgradeForCoins(int level, bool vehicleUpgrade) {
  if (!ValidLevel(level)) {
    engine::Debug::LogError("CoinsShop.UpgradeForCoins: no level " + std::to_string(level) + "; nothing done");
    return false;
  }
  // The level being reached is the index itself: with built-in prices, reaching level 2 costs 2000
  // on the vehicle list and 1500 on the power-up list.
  const auto& prices = vehicleUpgrade ? vehicleUpgradesPrice : upgradesPrice;
  engine::Settings::WriteGroup group;
  return Pay(prices[static_cast<std::size_t>(level)]);
}

bool CoinsShop::BuyCrashProtection() {
  engine::Settings::WriteGroup group;
  return Pay(productPrice[static_cast<std::size_t>(ProductType::CrashProtection)]);
}

void CoinsShop::ChargeProductFee(ProductType product) {
  if (!IsValid(product)) return LogBadProduct("ChargeProductFee", product);
  if (CoinsManager* wallet = CoinsManager::Instance())
    wallet->DecreaseCoins(productPrice[static_cast<std::size_t>(product)]);
}

bool CoinsShop::IsProductAvailable(ProductType product) const {
  const CoinsManager* wallet = CoinsManager::Instance();
  // Uses the same limit as Pay: at the built-in price of 300, SecondChance is available with 300
  // coins but not with 299.
  return IsValid(product) && wallet && wallet->coinsAmount >= productPrice[static_cast<std::size_t>(product)];
}

int CoinsShop::GetPrice(ProductType product) const {
  return IsValid(product) ? productPrice[static_cast<std::size_t>(product)] : 0;
}

int CoinsShop::GetUpgradePrice(int level) const {
  return ValidLevel(level) ? upgradesPrice[static_cast<std::size_t>(level)] : 0;
}

int CoinsShop::GetVehicleUpgradePrice(int level) const {
  return ValidLevel(level) ? vehicleUpgradesPrice[static_cast<std::size_t>(level)] : 0;
}

bool CoinsShop::Pay(int price) {
  CoinsManager* wallet = CoinsManager::Instance();
  if (!wallet) {
    engine::Debug::LogError("CoinsShop: no coin wallet in the scene; nothing bought");
    return false;
  }
  // Must come before the charge, since DecreaseCoins stops at 0 and would let a short balance buy.
  // At a price of 2000, 1999 coins fail and open the coin shop, while 2000 succeed and leave 0.
  if (wallet->coinsAmount < price) {
    PlaySound(SoundController::SoundType::InAppFail);
    OpenCoinShopBoard();
    return false;
  }
  PlaySound(SoundController::SoundType::InAppSuccesful);
  wallet->DecreaseCoins(price);
  wallet->SaveMyCoins();
  return true;
}

// The current scene's router, by the scene kind; when that router is missing, the other one (the
// game scene stays loaded under the menu, so both can exist).
void CoinsShop::OpenCoinShopBoard() {
  // Any scene kind other than Menu is treated as a game scene.
  bool gameScene = LoadingSettings::acctualScene != SceneType::Menu;
  GuiController* game = GuiController::Instance();
  MainMenu* menu = MainMenu::Instance();
  // After this block the router chosen by gameScene is not null: with both missing the method has
  // returned, and with the preferred one missing the choice has flipped. The calls below rely on
  // that.
  if (gameScene ? !game : !menu) {
    if (!game && !menu) return engine::Debug::LogWarning("CoinsShop: no board router in the scene; no coin shop shown");
    engine::Debug::Log(std::string("CoinsShop: no ") + (gameScene ? "game" : "menu") +
                       " board router; the other router shows its coin shop");
    gameScene = !gameScene;
  }
  if (gameScene) game->SwitchBoard(GuiController::BoardType::ShopCoins);
  else menu->SwitchBoard(MainMenu::BoardType::ShopCoins);
}

void CoinsShop::ApplyRemotePrices(const RemotePrices& remote) {
  // Lists meet in a scratch array first, so overlaps are settled before any price changes. A
  // twelfth colour entry lands on slot 19 and is replaced by the first vehicle entry, even by -1,
  // which then leaves the built-in price of Vehicle1.
  std::array<int, kProductCount> overlay;
  overlay.fill(-1);
  const auto copy = [&overlay](const std::vector<int>& list, std::size_t start, const char* name) {
    // The second bound drops entries past the last product: the eighth wheel fills slot 38 and a
    // ninth is ignored.
    for (std::size_t k = 0; k < list.size() && start + k < overlay.size(); ++k)
      overlay[start + k] = RemoteEntry(list[k], name);
  };
  copy(remote.timeOffers, 0, "TimeOffersPrices");
  copy(remote.colors, 8, "ColorsPrices");
  copy(remote.vehicles, 19, "VehiclesPrices");
  copy(remote.locations, 29, "LocationsPrices");
  copy(remote.wheels, 31, "WheelsPrices");
  // Written after the lists, so a time-offer list long enough to reach slot 7 cannot decide this
  // price.
  overlay[static_cast<std::size_t>(ProductType::CrashProtection)] =
      RemoteEntry(remote.crashProtection, "CrashProtectionPrice");
  for (std::size_t i = 0; i < overlay.size(); ++i)
    if (overlay[i] != -1) productPrice[i] = overlay[i];
  const auto levels = [](const std::vector<int>& list, std::array<int, kLevelCount>& prices, const char* name) {
    // Entry k prices level k + 1, so level 0 is never touched, five entries fill levels 1 to 5 and
    // a sixth is dropped. The list 600, -1 sets level 1 to 600 and leaves level 2 as it was.
    for (std::size_t k = 0; k < list.size() && k + 1 < prices.size(); ++k) {
      const int entry = RemoteEntry(list[k], name);
      if (entry != -1) prices[k + 1] = entry;
    }
  };
  levels(remote.upgrades, upgradesPrice, "UpgradesPrices");
  levels(remote.vehicleUpgrades, vehicleUpgradesPrice, "VehicleUpgradesPrices");
  // Set last, so that a label polling this flag finds the overlaid prices in place; empty lists
  // raise it too.
  pricesReady = true;
}

}  // namespace game
