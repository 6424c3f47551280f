#include "src/monetization/bridge/plugins_binding.hpp"

#include <algorithm>

#include "src/economy/coins_manager.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/counters/game_over_stats.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/remote/icons_manager.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<PluginsBinding> PluginsBinding::instance_;

namespace {

// ISO 3166 countries whose players read miles and miles per hour.
constexpr std::array<std::string_view, 19> kMilesCountries{"US", "GB", "AS", "BS", "BZ", "KY", "DM", "FK", "GD", "GU",
                                                           "MP", "WS", "LC", "VC", "SH", "KN", "TC", "VI", "PR"};

constexpr std::array<const char*, PluginsBinding::kProductCount> kProductNames{
    "SmallestCoinsPack", "SmallCoinsPack", "AverageCoinsPack", "BigCoinsPack", "BiggestCoinsPack", "UnlockAll",
    "GameOverProtection", "Location2", "Location3", "Location4", "Vehicle2", "Vehicle3", "Vehicle4", "Vehicle5",
    "DoubleYourCoins", "UnlockAllLevels"};
constexpr std::array<const char*, PluginsBinding::kProductCount> kProductIds{
    "inapp_SmallestCoinsPack", "inapp_SmallCoinsPack", "inapp_AverageCoinsPack", "inapp_BigCoinsPack",
    "inapp_BiggestCoinsPack", "inapp_UnlockAll", "inapp_GameOverProtection", "inapp_Location2", "inapp_Location3",
    "inapp_Location4", "inapp_Vehicle2", "inapp_Vehicle3", "inapp_Vehicle4", "inapp_Vehicle5",
    "inapp_DoubleYourCoins", "inapp_UnlockAllLevels"};

// The wallet, or none with an error line (a reward then goes nowhere).
CoinsManager* Wallet(const char* request) {
  CoinsManager* wallet = CoinsManager::Instance();
  if (!wallet) engine::Debug::LogError(std::string("PluginsBinding: no coin wallet for ") + request);
  return wallet;
}

}  // namespace

const char* PluginsBinding::ProductName(ProductType product) {
  const auto index = static_cast<std::size_t>(product);
  return index < kProductNames.size() ? kProductNames[index] : "";
}

const char* PluginsBinding::ProductId(ProductType product) {
  const auto index = static_cast<std::size_t>(product);
  return index < kProductIds.size() ? kProductIds[index] : "";
}

const char* PluginsBinding::VideoVariantName(VideoVariant variant) {
  switch (variant) {
    case VideoVariant::COINS: return "COINS";
    case VideoVariant::GAMEOVER: return "GAMEOVER";
    case VideoVariant::ENDOFTIME: return "ENDOFTIME";
    case VideoVariant::DOUBLEREWARDS: return "DOUBLEREWARDS";
    case VideoVariant::UNLOCKLEVEL: return "UNLOCKLEVEL";
  }
  return "";
}

PluginsBinding* PluginsBinding::Instance() {
  PluginsBinding* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("PluginsBinding not found!");
  return found;
}

void PluginsBinding::ResetForTests() {
  coinsPacksCapacity = {20000, 50000, 150000, 400000, 950000};
  vehiclesOrder = locationsOrder = freeCoinsOrder = "1,2,3,4";
  crashProtectionPrice = 1000;
  for (std::vector<int>* list : {&timeOffersPrices, &colorsPrices, &vehiclesPrices, &locationsPrices, &wheelsPrices,
                                 &upgradesPrices, &vehicleUpgradesPrices})
    list->clear();
  videoVariantCoinsAmount = 50;
  rateMeCoinsAmount = 50;
  gameOverProtectionInterval = 1;
  gameOverProtectionID = -1;
  gameOverProtectionMaxViews = 3;
  initialized = videoCoinsAmountReady = coinPricesReady = inAppPricesReady = false;
}

void PluginsBinding::Awake() {
  gameOverStats.clear();
  for (GameOverStats* stats : engine::FindObjectsOfType<GameOverStats>(true)) gameOverStats.emplace_back(stats);
}

void PluginsBinding::Record(std::string_view request) {
  auto found = calls_.find(request);
  if (found == calls_.end()) found = calls_.emplace(std::string(request), 0).first;
  ++found->second;
}

int PluginsBinding::Calls(std::string_view request) const {
  const auto found = calls_.find(request);
  return found == calls_.end() ? 0 : found->second;
}

bool PluginsBinding::CanUseMph() const {
  const std::string region = GetRegion();
  return std::find(kMilesCountries.begin(), kMilesCountries.end(), region) != kMilesCountries.end();
}

int PluginsBinding::GetCoinsMultiplier() const {
  int multiplier = LoadingSettings::acctualScene == SceneType::Game4 ? 4 : 2;
  if (doubleYourCoinsForVideoAd) multiplier *= 2;
  return multiplier;
}

bool PluginsBinding::CanShowGameOverProtection() {
  if (gameOverProtectionInterval == 0) return false;
  const bool show = gameOverProtectionID % gameOverProtectionInterval == 0;
  if (--gameOverProtectionID <= 0) gameOverProtectionID = gameOverProtectionInterval;
  return show;
}

bool PluginsBinding::MaxGameOverProtectionViewsAchieved() {
  ++currentGameOverProtectionViews;
  return currentGameOverProtectionViews <= gameOverProtectionMaxViews;
}

std::string PluginsBinding::GetInAppPrice(ProductType) const { return {}; }

void PluginsBinding::RateMe() {
  Record("RateMe");
  if (TouchObserver* touches = TouchObserver::Instance()) touches->touchesDisabled = true;
}

const char* PluginsBinding::LeaderboardName(LeaderboardType type) {
  switch (type) {
    case LeaderboardType::OneWay: return "leaderboardID_OneWay";
    case LeaderboardType::TwoWay: return "leaderboardID_TwoWay";
    case LeaderboardType::TimeTrial: return "leaderboardID_TimeTrial";
  }
  return "";
}

void PluginsBinding::ReportToLeaderboard(LeaderboardType type, int result) {
  (void)LeaderboardName(type);  // the facade that would receive the name does nothing
  Record("ReportToLeaderboard");
  lastLeaderboard_ = type;
  lastLeaderboardResult_ = result;
}

void PluginsBinding::PurchaseProduct(ProductType product) {
  engine::Debug::Log(std::string("[PurchaseProduct]: ") + ProductName(product));
  Record("PurchaseProduct");
  purchaseRequests_.push_back(product);
}

void PluginsBinding::ShowVideo(VideoVariant variant) {
  if (waitForVideoResponse) return;
  engine::Debug::Log(std::string("[ShowVideo]: ") + VideoVariantName(variant));
  Record("ShowVideo");
  videoVariant = variant;
  videoRequests_.push_back(variant);
}

void PluginsBinding::GetVideoReward() {
  if (MenuBoardSliding* board = videoCompleteBoard.Get()) board->HideDiscrete();
  const bool inGame = LoadingSettings::acctualScene != SceneType::Menu;
  switch (videoVariant) {
    case VideoVariant::COINS:
      engine::Time::SetTimeScale(inGame ? 0.0f : GameplayState::gameTimeScale);
      if (CoinsManager* wallet = Wallet("the video reward")) {
        wallet->IncreaseCoins(videoVariantCoinsAmount, false);
        wallet->SaveMyCoins();
      }
      break;
    case VideoVariant::GAMEOVER:
    case VideoVariant::ENDOFTIME:
      if (GuiController* boards = GuiController::Instance()) boards->SwitchBoard(GuiController::BoardType::Gameplay);
      if (GameplayState* state = GameplayState::Instance()) state->OnSteerStateChange(false);
      engine::Time::SetTimeScale(GameplayState::gameTimeScale);
      if (videoVariant == VideoVariant::ENDOFTIME)
        if (GameplayController* run = GameplayController::Instance()) run->AdditionalTime();
      if (CollisionService* collisions = CollisionService::Instance()) collisions->Restart();
      break;
    case VideoVariant::DOUBLEREWARDS:
      doubleYourCoinsForVideoAd = true;
      for (const engine::Ref<GameOverStats>& each : gameOverStats)
        if (GameOverStats* stats = each.Get()) stats->RefresCounter();
      break;
    case VideoVariant::UNLOCKLEVEL:
      break;
  }
  if (IconsManager* icons = IconsManager::Instance()) icons->RefresIcons();
  waitForVideoResponse = false;
}

void PluginsBinding::WaitForCloseContent() {
  if (videoVariant == VideoVariant::GAMEOVER || videoVariant == VideoVariant::ENDOFTIME)
    StartRoutine(WaitForCloseContentRoutine());
  if (IconsManager* icons = IconsManager::Instance()) icons->RefresIcons();
}

engine::Routine PluginsBinding::WaitForCloseContentRoutine() {
  while (true) {
    const MenuBoardSliding* board = noContentBoard.Get();
    if (!board || board->positionReached) break;
    co_await engine::EndOfFrame{};
  }
  if (GameplayController* run = GameplayController::Instance()) run->GameOver();
}

}  // namespace game
