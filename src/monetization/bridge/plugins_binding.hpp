#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "src/monetization/bridge/leaderboard_type.hpp"

namespace game {

class GameOverStats;
class MenuBoardSliding;

// The older monetization layer the board screens, the coin menus and parts of the run call:
// store products, the video-for-reward flow, the continue offer's rules (game-over protection),
// the coin multiplier, the speed unit, leaderboards, sharing and the banner. It sits on the inert
// plug-in facade, so its values stay the fixed ones below, its readiness flags stay false and no
// answer ever comes to a request; the bridge records what it was asked.
//
// Two requests end at once rather than waiting for an answer that cannot come: a video request
// (logged and recorded; the game is neither paused nor muted) and a purchase (logged and
// recorded; nothing is credited, since no store verifies it).
class PluginsBinding : public engine::Component {
 public:
  enum class ProductType {
    SmallestCoinsPack = 0, SmallCoinsPack = 1, AverageCoinsPack = 2, BigCoinsPack = 3, BiggestCoinsPack = 4,
    UnlockAll = 5, GameOverProtection = 6, Location2 = 7, Location3 = 8, Location4 = 9,
    Vehicle2 = 10, Vehicle3 = 11, Vehicle4 = 12, Vehicle5 = 13, DoubleYourCoins = 14, UnlockAllLevels = 15,
  };
  static constexpr int kProductCount = 16;
  enum class VideoVariant { COINS = 0, GAMEOVER = 1, ENDOFTIME = 2, DOUBLEREWARDS = 3, UNLOCKLEVEL = 4 };

  static const char* ProductName(ProductType product);    // "BigCoinsPack"
  static const char* ProductId(ProductType product);      // "inapp_BigCoinsPack"
  static const char* VideoVariantName(VideoVariant variant);

  // The scene's bridge; logs "PluginsBinding not found!" at error level when there is none.
  static PluginsBinding* Instance();
  static void ResetForTests();

  void Awake() override;

  // Queries with the fixed values in force.
  [[nodiscard]] bool IsInReview() const { return false; }
  [[nodiscard]] std::string GetRegion() const { return "US"; }
  // Miles and miles per hour in the countries that use them (always, with the region "US").
  [[nodiscard]] bool CanUseMph() const;
  // 4 in the Game4 scene, else 2; doubled after the double-rewards video.
  [[nodiscard]] int GetCoinsMultiplier() const;
  // Whether the continue offer may show by the interval rule (always, with interval 1, id -1).
  bool CanShowGameOverProtection();
  // Counts a view and tells whether it is within the maximum: true for the first three asks.
  bool MaxGameOverProtectionViewsAchieved();
  [[nodiscard]] bool DoubleYourCoinsForVideoAd() const { return doubleYourCoinsForVideoAd; }
  // The store's price text; empty, since no prices are known.
  [[nodiscard]] std::string GetInAppPrice(ProductType product) const;

  // Requests that only reach the inert facade (recorded).
  void ShowBanner() { Record("ShowBanner"); }
  void HideBanner() { Record("HideBanner"); }
  void ShowMainMenuAd() { Record("ShowMainMenuAd"); }
  void ShowAdAfterGameplay() { Record("ShowAdAfterGameplay"); }
  void ShowMoreGames() { Record("ShowMoreGames"); }
  void RestorePurchases() { Record("RestorePurchases"); }
  void ShowLeaderboards() { Record("ShowLeaderboards"); }
  void OfferWall() { Record("OfferWall"); }
  void Share() { Record("Share"); }
  void RateMe();
  // Looks up the platform leaderboard of `type`; the facade behind it does nothing.
  void ReportToLeaderboard(LeaderboardType type, int result);

  // Logs "[PurchaseProduct]: <product>" and records the request; credits nothing.
  void PurchaseProduct(ProductType product);
  // Logs "[ShowVideo]: <variant>" and records the request, unless a request waits (ignored).
  void ShowVideo(VideoVariant variant);
  // The video-complete board's button: the reward of the stored variant.
  void GetVideoReward();
  // The no-content board's back button: after a continue video it ends the run once the board
  // has arrived.
  void WaitForCloseContent();

  // The platform name of a leaderboard; "" for a value outside the table.
  static const char* LeaderboardName(LeaderboardType type);

  // Static values, in force for the application's life.
  static inline std::array<int, kProductCount> coinsPacksCapacity{20000, 50000, 150000, 400000, 950000};
  static inline std::string vehiclesOrder = "1,2,3,4";
  static inline std::string locationsOrder = "1,2,3,4";
  static inline std::string freeCoinsOrder = "1,2,3,4";
  static inline int crashProtectionPrice = 1000;
  // The coin price lists (empty: no remote prices); −1 keeps a built-in price.
  static inline std::vector<int> timeOffersPrices, colorsPrices, vehiclesPrices, locationsPrices, wheelsPrices,
      upgradesPrices, vehicleUpgradesPrices;
  static inline int videoVariantCoinsAmount = 50;
  static inline int rateMeCoinsAmount = 50;
  static inline int gameOverProtectionInterval = 1;
  static inline int gameOverProtectionID = -1;
  static inline int gameOverProtectionMaxViews = 3;
  static inline bool initialized = false;
  static inline bool videoCoinsAmountReady = false;
  static inline bool coinPricesReady = false;
  static inline bool inAppPricesReady = false;

  // A store's verified answer to a purchase (none comes here: nothing raises them yet).
  engine::Event<ProductType> PurchaseSuccessfulEvent{"PurchaseSuccessfulEvent"};
  engine::Event<ProductType> PurchaseFailedEvent{"PurchaseFailedEvent"};

  bool TEST_MODE = false;
  engine::Ref<MenuBoardSliding> noContentBoard;
  engine::Ref<MenuBoardSliding> videoCompleteBoard;
  VideoVariant videoVariant = VideoVariant::COINS;
  bool waitForVideoResponse = false;
  int currentGameOverProtectionViews = 0;
  bool doubleYourCoinsForVideoAd = false;
  std::vector<engine::Ref<GameOverStats>> gameOverStats;

  // What the bridge was asked: the number of calls of each request by its name.
  [[nodiscard]] int Calls(std::string_view request) const;
  [[nodiscard]] int HideBannerCount() const { return Calls("HideBanner"); }
  [[nodiscard]] int LeaderboardReportCount() const { return Calls("ReportToLeaderboard"); }
  [[nodiscard]] LeaderboardType LastLeaderboard() const { return lastLeaderboard_; }
  [[nodiscard]] int LastLeaderboardResult() const { return lastLeaderboardResult_; }
  [[nodiscard]] const std::vector<VideoVariant>& VideoRequests() const { return videoRequests_; }
  [[nodiscard]] const std::vector<ProductType>& PurchaseRequests() const { return purchaseRequests_; }

 private:
  void Record(std::string_view request);
  engine::Routine WaitForCloseContentRoutine();

  static engine::Ref<PluginsBinding> instance_;
  std::map<std::string, int, std::less<>> calls_;
  std::vector<VideoVariant> videoRequests_;
  std::vector<ProductType> purchaseRequests_;
  LeaderboardType lastLeaderboard_ = LeaderboardType::OneWay;
  int lastLeaderboardResult_ = 0;
};

}  // namespace game
