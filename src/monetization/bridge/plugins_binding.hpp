#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/monetization/bridge/leaderboard_type.hpp"
#include "src/foundation/scenes/scene_type.hpp"

namespace game {

class BlackTexController;
class GameOverStats;
class MenuBoardSliding;
class ObjectSizeAdjuster;

// The older monetization layer the board screens, the coin menus and parts of the run call:
// store products, the video-for-reward flow, the continue offer's rules (game-over protection),
// the coin multiplier, the speed unit, leaderboards, sharing and the banner. It sits on the inert
// plug-in facade (`PluginManager`), whose ready events never come, so its values stay the fixed
// ones below and its readiness flags stay false; the bridge records what it was asked.
//
// Requests the facade cannot answer end rather than wait for ever:
// - a purchase fails at once (no store exists): the failure sound and `PurchaseFailedEvent`
//   before `PurchaseProduct` returns; nothing is granted. `TEST_MODE` still credits coin packs.
// - a video request fails at the end of its frame: the sound and the time scale come back, the
//   request is cleared and the no-content board slides in.
// - a rating prompt fails at the end of its frame, so touches are not left switched off.
class PluginsBinding : public engine::Component {
 public:
  enum class ProductType {
    SmallestCoinsPack = 0, SmallCoinsPack = 1, AverageCoinsPack = 2, BigCoinsPack = 3, BiggestCoinsPack = 4,
    UnlockAll = 5, GameOverProtection = 6, Location2 = 7, Location3 = 8, Location4 = 9,
    Vehicle2 = 10, Vehicle3 = 11, Vehicle4 = 12, Vehicle5 = 13, DoubleYourCoins = 14, UnlockAllLevels = 15,
  };
  static constexpr int kProductCount = 16;
  static constexpr int kCoinPackCount = 5;
  enum class VideoVariant { COINS = 0, GAMEOVER = 1, ENDOFTIME = 2, DOUBLEREWARDS = 3, UNLOCKLEVEL = 4 };
  using PurchaseResultEventHandler = std::function<void(ProductType)>;

  static const char* ProductName(ProductType product);    // "BigCoinsPack"
  static const char* ProductId(ProductType product);      // "inapp_BigCoinsPack"
  static const char* VideoVariantName(VideoVariant variant);
  // The product whose id is `id`, or none.
  static std::optional<ProductType> ProductOfId(std::string_view id);
  // The platform name of a leaderboard; "" for a value outside the table.
  static const char* LeaderboardName(LeaderboardType type);

  // The scene's bridge; logs "PluginsBinding not found!" at error level when there is none.
  static PluginsBinding* Instance();
  static void ResetForTests();

  // Subscribes to the facade's fifteen events and finds the game-over statistics; the
  // subscriptions end in `OnDestroy`.
  void Awake() override;
  // Gives each coin-pack label a size adjuster and writes the packs' coins into them.
  void Start() override;
  void OnDestroy() override;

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
  // The store's price text; empty while no prices are known (always, here).
  [[nodiscard]] std::string GetInAppPrice(ProductType product) const;
  [[nodiscard]] int GameOverProtectionInterval() const { return gameOverProtectionInterval; }
  [[nodiscard]] float DifficultLevelPercet() const { return difficultLevelFactore; }
  [[nodiscard]] int GetVideoCoinsAmount() const { return videoVariantCoinsAmount; }
  [[nodiscard]] int GetRateMeCoinsAmount() const { return rateMeCoinsAmount; }
  [[nodiscard]] int CrashProtectionPrice() const { return crashProtectionPrice; }
  [[nodiscard]] const std::string& VehiclesOrder() const { return vehiclesOrder; }
  [[nodiscard]] const std::string& LocationsOrder() const { return locationsOrder; }
  [[nodiscard]] const std::string& FreeCoinsOrder() const { return freeCoinsOrder; }
  [[nodiscard]] const std::vector<int>& LocationsPrices() const { return locationsPrices; }
  [[nodiscard]] const std::vector<int>& VehiclesPrices() const { return vehiclesPrices; }
  [[nodiscard]] const std::vector<int>& TimeOffersPrices() const { return timeOffersPrices; }
  [[nodiscard]] const std::vector<int>& ColorsPrices() const { return colorsPrices; }
  [[nodiscard]] const std::vector<int>& UpgradesPrices() const { return upgradesPrices; }
  [[nodiscard]] const std::vector<int>& VehicleUpgradesPrices() const { return vehicleUpgradesPrices; }
  [[nodiscard]] const std::vector<int>& WheelsPrices() const { return wheelsPrices; }

  // Requests that only reach the inert facade (recorded).
  void ShowBanner();
  void HideBanner();
  void ShowMainMenuAd();
  void ShowAdAfterGameplay();
  void ShowMoreGames();
  void RestorePurchases();
  void ShowLeaderboards();
  void ReportToLeaderboard(LeaderboardType type, int result);
  // Acts for the first three tracks only.
  void UnlockLocation(SceneType actualLevel);
  // The offer wall of variant "TJ".
  void OfferWall();
  // Hands the facade the share text with the application's link, and the share title.
  void Share();

  // Logs "[PurchaseProduct]: <product>". With `TEST_MODE` a coin pack is credited at once (no
  // event) and other products do nothing; otherwise the facade's purchase, which fails.
  void PurchaseProduct(ProductType product);
  // The facade's answers to a purchase, by product id.
  void PurchaseSuccessful(const std::string& name);
  void PurchaseFail(const std::string& name);

  // Logs "[ShowVideo]: <variant>", pauses and mutes, and asks the facade for a video; ignored
  // while a request waits. With no answer by the end of the frame the request fails.
  void ShowVideo(VideoVariant variant);
  // The facade's answers to a video request.
  void VideoWatchedWithSuccessEvent(int points);
  void VideoFailWathchingEvent();
  void VideoWatchingCaneceledEvent();
  // The video-complete board's button: the reward of the stored variant.
  void GetVideoReward();
  // The no-content board's back button: after a continue video it ends the run once the board
  // has arrived.
  void WaitForCloseContent();

  // Asks the facade for its rating prompt, with touches off until it answers; with no prompt
  // open by the end of the frame, touches come back.
  void RateMe();
  void RateThisAppWasOpen();
  void RateThisAppSuccess();
  void RateThisAppFail();
  void OfferWallSucceededEvent(int points);

  // The facade's ready handlers (never run here: the facade raises neither event).
  void Initialize();
  void InitializeInApp();
  // `Initialize`'s reading of the remote parameters, from `remote`.
  void ApplyRemoteParameters(const std::function<std::string(std::string_view)>& remote);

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
  static inline float difficultLevelFactore = 1.0f;
  static inline int enemiesOnTrackElement = 3;
  static inline int enemiesTotalOnTrack = 15;
  static inline std::string shareTitle = "The best Free Racing Game on Appstore!";
  static inline std::string shareText = "I'm racing through car traffic! Check it out on:";
  static inline std::vector<std::string> productPrice;
  static inline bool initialized = false;
  static inline bool videoCoinsAmountReady = false;
  static inline bool coinPricesReady = false;
  static inline bool inAppPricesReady = false;

  engine::Event<ProductType> PurchaseSuccessfulEvent{"PurchaseSuccessfulEvent"};
  engine::Event<ProductType> PurchaseFailedEvent{"PurchaseFailedEvent"};

  bool TEST_MODE = false;
  engine::Ref<MenuBoardSliding> noContentBoard;
  engine::Ref<MenuBoardSliding> videoCompleteBoard;
  std::vector<engine::Ref<engine::SpriteFont>> coinsPackText;
  engine::Ref<BlackTexController> rateMeBackground;
  std::vector<engine::Ref<ObjectSizeAdjuster>> coinsPackAdjust;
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
  void RefreshCoinPackLabels();
  void FindGameOverStats();
  // Adds coins to the wallet and stores it.
  static void Credit(int coins, const char* reason);
  void VideoUnavailable(bool cancelled);
  void SetRateMode(bool on);
  engine::Routine WaitForCloseContentRoutine();
  engine::Routine UnansweredVideo();
  engine::Routine UnansweredRating();

  static engine::Ref<PluginsBinding> instance_;
  std::map<std::string, int, std::less<>> calls_;
  std::vector<VideoVariant> videoRequests_;
  std::vector<ProductType> purchaseRequests_;
  LeaderboardType lastLeaderboard_ = LeaderboardType::OneWay;
  int lastLeaderboardResult_ = 0;
  float timeScaleBeforeVideo_ = 1.0f;
  bool ratingOpen_ = false;
  bool ratingAsked_ = false;
};

}  // namespace game
