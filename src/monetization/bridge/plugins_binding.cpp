/*
 * Joins the plug-in facade to the game: requests go out through PluginManager, and answers come
 * back through the events that Awake subscribes to. The handlers then credit coins, show boards,
 * restore sound and touches, or pass a purchase result on as an event of this class. Initialize
 * replaces the default amounts, orders and prices with remote ones. The flag waitForVideoResponse
 * keeps one video request open at a time, while ratingAsked_ and ratingOpen_ follow the rating
 * prompt. Since the facade answers neither request, a routine at the end of the frame settles
 * each.
 */
#include "src/monetization/bridge/plugins_binding.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "src/economy/coins_manager.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/monetization/bridge/plugin_manager.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/boards/main_menu.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/boards/router_parts.hpp"
#include "src/screens/boards/choose_level.hpp"
#include "src/screens/counters/game_over_stats.hpp"
#include "src/screens/counters/small_widgets.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/remote/icons_manager.hpp"
#include "src/screens/widgets/black_tex_controller.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<PluginsBinding> PluginsBinding::instance_;

namespace {

// ISO 3166 countries whose players read miles and miles per hour.
constexpr std::array<std::string_view, 19> kMilesCountries{"US", "GB", "AS", "BS", "BZ", "KY", "DM", "FK", "GD", "GU",
                                                           "MP", "WS", "LC", "VC", "SH", "KN", "TC", "VI", "PR"};

// Indexed by the ProductType value, so the order must follow that enum and match kProductIds entry
// for entry.
constexpr std::array<const char*, PluginsBinding::kProductCount> kProductNames{
    "SmallestCoinsPack", "SmallCoinsPack", "AverageCoinsPack", "BigCoinsPack", "BiggestCoinsPack", "UnlockAll",
    "GameOverProtection", "Location2", "Location3", "Location4", "Vehicle2", "Vehicle3", "Vehicle4", "Vehicle5",
    "DoubleYourCoins", "UnlockAllLevels"};
// These are the keys exchanged with the facade. The index serves both ways, from product to id and
// back in ProductOfId, and the coin packs must come first because PurchaseSuccessful pairs them
// with coinsPacksCapacity by index.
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

// Without a sound controller the sound is skipped, so purchases can be handled in a scene that has
// none.
void PlaySound(SoundController::SoundType type) {
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(type);
}

void SetTouchesDisabled(bool disabled) {
  if (TouchObserver* touches = TouchObserver::Instance()) touches->touchesDisabled = disabled;
}

void IconsOff() {
  if (IconsManager* icons = IconsManager::Instance()) icons->DisableIcons();
}

void RefreshIcons() {
  if (IconsManager* icons = IconsManager::Instance()) icons->RefresIcons();
}

// The board now up: the menu's when a menu exists, else the game scene's unless it shows the
// run itself (which has no board).
MenuBoardSliding* CurrentBoard() {
  if (const MainMenu* menu = MainMenu::Instance()) return RouterParts::BoardAt(menu->menuBoards, static_cast<int>(menu->actualBoard));
  if (const GuiController* game = GuiController::Instance()) {
    // Callers treat null as no board to hide or show, so SetRateMode leaves a running game's view
    // alone.
    if (game->actualBoard == GuiController::BoardType::Gameplay) return nullptr;
    return RouterParts::BoardAt(game->boards, static_cast<int>(game->actualBoard));
  }
  return nullptr;
}

// The whole text must be one number: "12a" stops before the end and gives none, as do empty text,
// a leading space or plus sign, and a value outside the int range.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Empty parts are kept so that positions still count: "1,,3" gives three parts, and empty text
// gives one empty part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return parts;
}

// A price list: each part an integer, or -1 where it is not one.
std::vector<int> Prices(std::string_view text) {
  // An unreadable part keeps its place, so later prices stay with their items: "100,x,300" gives
  // 100, -1, 300.
  std::vector<int> prices;
  for (std::string_view part : Split(text)) prices.push_back(ParseInt(part).value_or(-1));
  return prices;
}

}  // namespace

// A value outside the table gives empty text, so the result can be put into a log line without a
// null check.
const char* PluginsBinding::ProductName(ProductType product) {
  const auto index = static_cast<std::size_t>(product);
  return index < kProductNames.size() ? kProductNames[index] : "";
}

const char* PluginsBinding::ProductId(ProductType product) {
  const auto index = static_cast<std::size_t>(product);
  return index < kProductIds.size() ? kProductIds[index] : "";
}

// The reverse of ProductId by exact comparison. An id that is not in the table gives none, and the
// purchase handlers then raise no event.
std::optional<PluginsBinding::ProductType> PluginsBinding::ProductOfId(std::string_view id) {
  for (std::size_t index = 0; index < kProductIds.size(); ++index)
    if (id == kProductIds[index]) return static_cast<ProductType>(index);
  return std::nullopt;
}

const char* PluginsBinding::VideoVariantName(VideoVariant variant) {
  switch (variant) {
    case VideoVariant::COINS: return "COINS";
    case VideoVariant::GAMEOVER: return "GAMEOVER";
    case VideoVariant::ENDOFTIME: return "ENDOFTIME";
    case VideoVariant::DOUBLEREWARDS: return "DOUBLEREWARDS";
    case VideoVariant::UNLOCKLEVEL: return "UNLOCKLEVEL";
  }
  // Reached only by a value cast from outside the enum, since each named variant returns above.
  return "";
}

// These texts are the keys under which ReportToLeaderboard sends a score.
const char* PluginsBinding::LeaderboardName(LeaderboardType type) {
  switch (type) {
    case LeaderboardType::OneWay: return "leaderboardID_OneWay";
    case LeaderboardType::TwoWay: return "leaderboardID_TwoWay";
    case LeaderboardType::TimeTrial: return "leaderboardID_TimeTrial";
  }
  return "";
}

PluginsBinding* PluginsBinding::Instance() {
  PluginsBinding* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("PluginsBinding not found!");
  return found;
}

void PluginsBinding::ResetForTests() {
  instance_.Reset();
  // Only the first five entries get a value; the rest of the array becomes 0.
  coinsPacksCapacity = {20000, 50000, 150000, 400000, 950000};
  vehiclesOrder = locationsOrder = freeCoinsOrder = "1,2,3,4";
  crashProtectionPrice = 1000;
  for (std::vector<int>* list : {&timeOffersPrices, &colorsPrices, &vehiclesPrices, &locationsPrices, &wheelsPrices,
                                 &upgradesPrices, &vehicleUpgradesPrices})
    list->clear();
  videoVariantCoinsAmount = 50;
  rateMeCoinsAmount = 50;
  gameOverProtectionInterval = 1;
  // -1 means that no countdown has begun. ApplyRemoteParameters replaces it with the interval, and
  // only while it is still -1.
  gameOverProtectionID = -1;
  gameOverProtectionMaxViews = 3;
  difficultLevelFactore = 1.0f;
  enemiesOnTrackElement = 3;
  enemiesTotalOnTrack = 15;
  shareTitle = "The best Free Racing Game on Appstore!";
  shareText = "I'm racing through car traffic! Check it out on:";
  productPrice.clear();
  initialized = videoCoinsAmountReady = coinPricesReady = inAppPricesReady = false;
}

// The facade's fifteen events, subscribed by handler so that `OnDestroy` removes the same pairs.
void PluginsBinding::Awake() {
  using PM = PluginManager;
  PM::PluginManagerIsReadyEvent.Add(this, &PluginsBinding::Initialize);
  PM::InitInappsSuccessfullEvent.Add(this, &PluginsBinding::InitializeInApp);
  PM::PurchaseInappSucesfullEvent.Add(this, &PluginsBinding::PurchaseSuccessful);
  PM::PurchaseInappFailEvent.Add(this, &PluginsBinding::PurchaseFail);
  PM::VideoWatchedWithSuccessEvent.Add(this, &PluginsBinding::VideoWatchedWithSuccessEvent);
  PM::FailWhileWathchingVideoEvent.Add(this, &PluginsBinding::VideoFailWathchingEvent);
  PM::VideoWatchingCancelledEvent.Add(this, &PluginsBinding::VideoWatchingCaneceledEvent);
  PM::EarnPointsByOfferWallEvent.Add(this, &PluginsBinding::OfferWallSucceededEvent);
  PM::RateThisAppWasOpenEvent.Add(this, &PluginsBinding::RateThisAppWasOpen);
  PM::RateThisAppSuccessEvent.Add(this, &PluginsBinding::RateThisAppSuccess);
  PM::RateThisAppFailEvent.Add(this, &PluginsBinding::RateThisAppFail);
  PM::DisableAllTouchesEvent.Add(this, [] { SetTouchesDisabled(true); });
  PM::EnableAllTouchesEvent.Add(this, [] { SetTouchesDisabled(false); });
  PM::RestoreInappsSuccessfullEvent.Add(this, [] { PM::ShowPopup("Restore Successful", "Your purchases've been restored.", "OK"); });
  PM::RestoreInappsFailEvent.Add(this, [] {
    PM::ShowPopup("Restore Failed", "Cannot restore your purchases now, plase try again later.", "OK");
  });
  // Start looks once more if nothing is found at this point.
  FindGameOverStats();
}

// The scene sets the labels after creation, so their adjusters are made before the first update.
void PluginsBinding::Start() {
  coinsPackAdjust.clear();
  for (const engine::Ref<engine::SpriteFont>& label : coinsPackText) {
    ObjectSizeAdjuster* adjuster = nullptr;
    if (engine::SpriteFont* font = label.Get()) {
      adjuster = font->GetGameObject().GetComponent<ObjectSizeAdjuster>();
      if (!adjuster) adjuster = font->GetGameObject().AddComponent<ObjectSizeAdjuster>();
    }
    // An entry is added for a missing label too, so that index n here always belongs to index n of
    // coinsPackText.
    coinsPackAdjust.emplace_back(adjuster);
  }
  if (gameOverStats.empty()) FindGameOverStats();
  RefreshCoinPackLabels();
}

void PluginsBinding::FindGameOverStats() {
  gameOverStats.clear();
  for (GameOverStats* stats : engine::FindObjectsOfType<GameOverStats>(true)) gameOverStats.emplace_back(stats);
}


void PluginsBinding::OnDestroy() {
  using PM = PluginManager;
  // These pairs must mirror the ones in Awake: a method handler added there needs its removal
  // here.
  PM::PluginManagerIsReadyEvent.Remove(this, &PluginsBinding::Initialize);
  PM::InitInappsSuccessfullEvent.Remove(this, &PluginsBinding::InitializeInApp);
  PM::PurchaseInappSucesfullEvent.Remove(this, &PluginsBinding::PurchaseSuccessful);
  PM::PurchaseInappFailEvent.Remove(this, &PluginsBinding::PurchaseFail);
  PM::VideoWatchedWithSuccessEvent.Remove(this, &PluginsBinding::VideoWatchedWithSuccessEvent);
  PM::FailWhileWathchingVideoEvent.Remove(this, &PluginsBinding::VideoFailWathchingEvent);
  PM::VideoWatchingCancelledEvent.Remove(this, &PluginsBinding::VideoWatchingCaneceledEvent);
  PM::EarnPointsByOfferWallEvent.Remove(this, &PluginsBinding::OfferWallSucceededEvent);
  PM::RateThisAppWasOpenEvent.Remove(this, &PluginsBinding::RateThisAppWasOpen);
  PM::RateThisAppSuccessEvent.Remove(this, &PluginsBinding::RateThisAppSuccess);
  PM::RateThisAppFailEvent.Remove(this, &PluginsBinding::RateThisAppFail);
  // The lambdas' subscriptions are bound to this component and end with it.
}

// Called from Start and again after remote capacities arrive. It stops at the shorter of the two
// lists and skips labels that are gone.
void PluginsBinding::RefreshCoinPackLabels() {
  for (std::size_t index = 0; index < coinsPackText.size() && index < coinsPacksCapacity.size(); ++index) {
    engine::SpriteFont* font = coinsPackText[index].Get();
    if (!font) continue;
    const std::string text = DisplayFormat::N0(coinsPacksCapacity[index]);
    ObjectSizeAdjuster* adjuster = index < coinsPackAdjust.size() ? coinsPackAdjust[index].Get() : nullptr;
    if (adjuster) {
      // With an adjuster the text goes through it; otherwise the label is set directly and has to
      // be committed here.
      adjuster->Adjust(*font, text);
    } else {
      font->text = text;
      font->Commit();
    }
  }
}

// Counts requests by name for Calls. A key string is built only the first time a name appears,
// with the count starting at 0 before the increment.
void PluginsBinding::Record(std::string_view request) {
  auto found = calls_.find(request);
  if (found == calls_.end()) found = calls_.emplace(std::string(request), 0).first;
  ++found->second;
}

int PluginsBinding::Calls(std::string_view request) const {
  const auto found = calls_.find(request);
  return found == calls_.end() ? 0 : found->second;
}

// The comparison is exact, so the region has to be an upper-case two-letter code: "US" matches and
// "us" does not.
bool PluginsBinding::CanUseMph() const {
  const std::string region = GetRegion();
  return std::find(kMilesCountries.begin(), kMilesCountries.end(), region) != kMilesCountries.end();
}

// Game4 gives 4 and any other scene 2; the video reward doubles that to 8 or 4.
int PluginsBinding::GetCoinsMultiplier() const {
  int multiplier = LoadingSettings::acctualScene == SceneType::Game4 ? 4 : 2;
  if (doubleYourCoinsForVideoAd) multiplier *= 2;
  return multiplier;
}

// Shows on the first of every interval calls. With interval 3 and the countdown at 3, the call
// answers true and leaves 2; the next two answer false, and the countdown returns to 3. Each call
// moves the countdown, so ask once per game over.
bool PluginsBinding::CanShowGameOverProtection() {
  // An interval of 0 turns the protection off and also keeps the remainder below from dividing by
  // zero.
  if (gameOverProtectionInterval == 0) return false;
  const bool show = gameOverProtectionID % gameOverProtectionInterval == 0;
  if (--gameOverProtectionID <= 0) gameOverProtectionID = gameOverProtectionInterval;
  return show;
}

// Answers true while views remain, counting this call as one: with a maximum of 3, the first three
// calls give true and the fourth false. Calling it just to look uses up a view.
bool PluginsBinding::MaxGameOverProtectionViewsAchieved() {
  ++currentGameOverProtectionViews;
  return currentGameOverProtectionViews <= gameOverProtectionMaxViews;
}

// Gives empty text until InitializeInApp has filled the list.
std::string PluginsBinding::GetInAppPrice(ProductType product) const {
  const auto index = static_cast<std::size_t>(product);
  return index < productPrice.size() ? productPrice[index] : std::string();
}

void PluginsBinding::ShowBanner() {
  Record("ShowBanner");
  PluginManager::ShowBanner();
}

void PluginsBinding::HideBanner() {
  Record("HideBanner");
  PluginManager::HideBanner();
}

void PluginsBinding::ShowMainMenuAd() {
  Record("ShowMainMenuAd");
  PluginManager::ShowAdIfPossible(true);
}

void PluginsBinding::ShowAdAfterGameplay() {
  Record("ShowAdAfterGameplay");
  PluginManager::ShowAdIfPossible();
}

void PluginsBinding::ShowMoreGames() {
  Record("ShowMoreGames");
  PluginManager::ShowMoreGames();
}

void PluginsBinding::RestorePurchases() {
  Record("RestorePurchases");
  PluginManager::RestoreInapps();
}

void PluginsBinding::ShowLeaderboards() {
  Record("ShowLeaderboards");
  PluginManager::ShowLeaderboards(PluginManager::LeaderboardTimeScope::all);
}

void PluginsBinding::ReportToLeaderboard(LeaderboardType type, int result) {
  Record("ReportToLeaderboard");
  lastLeaderboard_ = type;
  lastLeaderboardResult_ = result;
  PluginManager::ReportScore(result, LeaderboardName(type));
}

void PluginsBinding::UnlockLocation(SceneType actualLevel) {
  // For any other scene nothing is recorded or unlocked.
  if (actualLevel != SceneType::Game1 && actualLevel != SceneType::Game2 && actualLevel != SceneType::Game3) return;
  Record("UnlockLocation");
  // Steps from the finished scene to the next location's product, which relies on both enums
  // numbering their entries in sequence: Game2 leads to the product one after that of Game1.
  const int next = static_cast<int>(ProductType::Location2) + static_cast<int>(actualLevel) - 1;
  PluginManager::UnlockInapp(ProductId(static_cast<ProductType>(next)));
}

void PluginsBinding::OfferWall() {
  Record("OfferWall");
  PluginManager::ShowOfferWall("TJ");
}

void PluginsBinding::Share() {
  Record("Share");
  PluginManager::OpenSharePanel({shareText + " " + PluginManager::GetAppLink()}, shareTitle);
}

// Adds the coins and saves the wallet at once, so a reward does not wait for a later save. Without
// a wallet the coins are dropped and Wallet logs the reason.
void PluginsBinding::Credit(int coins, const char* reason) {
  if (CoinsManager* wallet = Wallet(reason)) {
    wallet->IncreaseCoins(coins, false);
    wallet->SaveMyCoins();
  }
}

void PluginsBinding::PurchaseProduct(ProductType product) {
  engine::Debug::Log(std::string("[PurchaseProduct]: ") + ProductName(product));
  Record("PurchaseProduct");
  purchaseRequests_.push_back(product);
  // Test mode credits a coin pack directly and returns before the store is asked, so neither
  // purchase event is raised. Products other than coin packs are only recorded.
  if (TEST_MODE) {
    const auto index = static_cast<std::size_t>(product);
    if (index < kCoinPackCount) Credit(coinsPacksCapacity[index], "a test coin pack");
    return;
  }
  // The facade reports failure inside this call, so a subscribed PurchaseFail has already run when
  // it returns.
  PluginManager::BuyInapp(ProductId(product));
}

// The text is a product id, not a product name. UnlockAll and GameOverProtection take effect here
// and coin packs are credited by index; for other products the event raised at the end is what
// tells listeners. An unknown id still plays the sound but raises no event.
void PluginsBinding::PurchaseSuccessful(const std::string& name) {
  engine::Debug::Log("[PurchaseSuccessful]: " + name);
  PlaySound(SoundController::SoundType::InAppSuccesful);
  if (name == ProductId(ProductType::UnlockAll)) {
    ChooseLevel::UnlockAllLevels();
    if (ChooseLevel* chooser = ChooseLevel::ins.Get()) chooser->ShowPanel();
  } else if (name == ProductId(ProductType::GameOverProtection)) {
    GuiController* boards = GuiController::Instance();
    // The respawn happens only in a game scene with the video board up; a purchase made elsewhere
    // does not touch the run.
    if (LoadingSettings::acctualScene != SceneType::Menu && boards && boards->actualBoard == GuiController::BoardType::VideoAds)
      boards->HideVideoBoardAndRespawn();
  } else {
    for (std::size_t index = 0; index < coinsPackText.size() && index < coinsPacksCapacity.size(); ++index)
      if (name == kProductIds[index]) Credit(coinsPacksCapacity[index], "a coin pack");
  }
  // Raised after the effects above, so listeners see the credited wallet and the unlocked levels.
  if (const std::optional<ProductType> product = ProductOfId(name)) PurchaseSuccessfulEvent.Raise(*product);
}

void PluginsBinding::PurchaseFail(const std::string& name) {
  engine::Debug::Log("[PurchaseFail]: " + name);
  PlaySound(SoundController::SoundType::InAppFail);
  if (const std::optional<ProductType> product = ProductOfId(name)) PurchaseFailedEvent.Raise(*product);
}

void PluginsBinding::ShowVideo(VideoVariant variant) {
  // A second request is ignored until the first is settled. This also keeps the saved time scale
  // from being overwritten with the 0 set below.
  if (waitForVideoResponse) return;
  engine::Debug::Log(std::string("[ShowVideo]: ") + VideoVariantName(variant));
  Record("ShowVideo");
  videoRequests_.push_back(variant);
  IconsOff();
  // Has to be read before the game is frozen, since UnansweredVideo restores this value.
  timeScaleBeforeVideo_ = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0.0f);
  engine::AudioListener::SetVolume(0.0f);
  // Set before the facade is called, so that a failure reported inside the call can clear it again
  // and the routine below is then not started.
  waitForVideoResponse = true;
  videoVariant = variant;
  PluginManager::ShowVideoForCoin("VIDEO");
  if (waitForVideoResponse) StartRoutine("UnansweredVideo", UnansweredVideo());
}

// The facade never answers a video request: at the end of the frame the request fails as if
// the facade had reported a failure, and the time scale in force before it comes back.
engine::Routine PluginsBinding::UnansweredVideo() {
  co_await engine::EndOfFrame{};
  if (!waitForVideoResponse) co_return;
  // Restored here because VideoUnavailable, which the next call leads to, does not touch the time
  // scale.
  engine::Time::SetTimeScale(timeScaleBeforeVideo_);
  VideoFailWathchingEvent();
}

// Only announces the reward. GetVideoReward pays it and clears the wait, so ShowVideo ignores new
// requests until then. The points are logged but do not set the amount.
void PluginsBinding::VideoWatchedWithSuccessEvent(int points) {
  StopRoutine("UnansweredVideo");
  engine::Debug::Log("[VideoWatchedWithSuccessEvent]: " + std::to_string(points));
  engine::AudioListener::SetVolume(1.0f);
  if (MenuBoardSliding* board = videoCompleteBoard.Get()) board->ShowBoard();
}

void PluginsBinding::VideoFailWathchingEvent() {
  engine::Debug::Log("[VideoFailWathchingEvent]");
  VideoUnavailable(false);
}

void PluginsBinding::VideoWatchingCaneceledEvent() {
  engine::Debug::Log("[VideoWatchingCaneceledEvent]");
  VideoUnavailable(true);
}

// The common end of a failed and a cancelled video, which differ only in the caption. The caption
// is chosen before the board appears, and clearing the wait lets the next ShowVideo through.
void PluginsBinding::VideoUnavailable(bool cancelled) {
  StopRoutine("UnansweredVideo");
  engine::AudioListener::SetVolume(1.0f);
  if (NoContentTextController* caption = NoContentTextController::Instance()) {
    if (cancelled) caption->ChangeTextToCanceled();
    else caption->ChangeTextToNoContent();
  }
  if (MenuBoardSliding* board = noContentBoard.Get()) board->ShowBoard();
  waitForVideoResponse = false;
}

// Pays for the video according to the variant remembered by ShowVideo, then brings the icons back
// and ends the wait.
void PluginsBinding::GetVideoReward() {
  if (MenuBoardSliding* board = videoCompleteBoard.Get()) board->HideDiscrete();
  const bool inGame = LoadingSettings::acctualScene != SceneType::Menu;
  switch (videoVariant) {
    case VideoVariant::COINS:
      // In a game scene time stays stopped after the coins are paid; in the menu it runs again at
      // the game's scale.
      engine::Time::SetTimeScale(inGame ? 0.0f : GameplayState::gameTimeScale);
      Credit(videoVariantCoinsAmount, "the video reward");
      break;
    case VideoVariant::GAMEOVER:
    case VideoVariant::ENDOFTIME:
      // Brings the player back into the run: the game view first, then steering and time, and last
      // the collision restart. The end-of-time variant also gets extra time before that restart.
      if (GuiController* boards = GuiController::Instance()) boards->SwitchBoard(GuiController::BoardType::Gameplay);
      if (GameplayState* state = GameplayState::Instance()) state->OnSteerStateChange(false);
      engine::Time::SetTimeScale(GameplayState::gameTimeScale);
      if (videoVariant == VideoVariant::ENDOFTIME)
        if (GameplayController* run = GameplayController::Instance()) run->AdditionalTime();
      if (CollisionService* collisions = CollisionService::Instance()) collisions->Restart();
      break;
    case VideoVariant::DOUBLEREWARDS:
      // Set before the counters refresh, so that GetCoinsMultiplier already gives the doubled
      // value, 4 instead of 2 outside Game4.
      doubleYourCoinsForVideoAd = true;
      for (const engine::Ref<GameOverStats>& each : gameOverStats)
        if (GameOverStats* stats = each.Get()) stats->RefresCounter();
      break;
    // Nothing is paid here for this variant; it only goes through the shared steps below.
    case VideoVariant::UNLOCKLEVEL:
      break;
  }
  RefreshIcons();
  waitForVideoResponse = false;
}

// After a video that could have saved the run, the run ends once the notice board has finished
// moving. The other variants have no run to end and only get their icons back.
void PluginsBinding::WaitForCloseContent() {
  if (videoVariant == VideoVariant::GAMEOVER || videoVariant == VideoVariant::ENDOFTIME)
    StartRoutine(WaitForCloseContentRoutine());
  RefreshIcons();
}

engine::Routine PluginsBinding::WaitForCloseContentRoutine() {
  while (true) {
    // Looked up again on each pass because the board may disappear between frames; a missing board
    // ends the wait at once, so the game over still comes.
    const MenuBoardSliding* board = noContentBoard.Get();
    if (!board || board->positionReached) break;
    co_await engine::EndOfFrame{};
  }
  if (GameplayController* run = GameplayController::Instance()) run->GameOver();
}

// Touches are blocked until the prompt is dealt with: by SetRateMode once the prompt has opened
// and closed, or by UnansweredRating if it has not opened by the end of the frame.
void PluginsBinding::RateMe() {
  Record("RateMe");
  ratingAsked_ = true;
  PluginManager::ShowRateThisApp();
  SetTouchesDisabled(true);
  StartRoutine("UnansweredRating", UnansweredRating());
}

// The facade never opens its prompt: at the end of the frame touches come back (nothing else was
// changed for the prompt).
engine::Routine PluginsBinding::UnansweredRating() {
  co_await engine::EndOfFrame{};
  // An open prompt keeps its block on touches, and one already closed has lifted it in
  // SetRateMode.
  if (!ratingAsked_ || ratingOpen_) co_return;
  ratingAsked_ = false;
  SetTouchesDisabled(false);
}

// Enters or leaves the rating prompt. Leaving undoes the steps of entering: the background, the
// icons, the board and the touch block all return.
void PluginsBinding::SetRateMode(bool on) {
  ratingOpen_ = on;
  if (on) {
    if (BlackTexController* background = rateMeBackground.Get()) background->ShowBlack(0.75f);
    IconsOff();
    if (MenuBoardSliding* board = CurrentBoard()) board->HideBoard();
  } else {
    ratingAsked_ = false;
    // Stopped so that the routine of this request cannot act on a later one.
    StopRoutine("UnansweredRating");
    if (BlackTexController* background = rateMeBackground.Get()) background->HideBlack();
    RefreshIcons();
    if (MenuBoardSliding* board = CurrentBoard()) board->ShowBoard();
  }
  SetTouchesDisabled(on);
}

void PluginsBinding::RateThisAppWasOpen() { SetRateMode(true); }

void PluginsBinding::RateThisAppFail() { SetRateMode(false); }

// The coins are paid once per stored settings: the first success sets the flag and later ones only
// close the prompt.
void PluginsBinding::RateThisAppSuccess() {
  SetRateMode(false);
  if (engine::Settings::GetInt("RTASE", 0) == 0) {
    engine::Settings::SetInt("RTASE", 1);
    Credit(rateMeCoinsAmount, "rating the app");
  }
}

void PluginsBinding::OfferWallSucceededEvent(int points) {
  engine::Debug::Log("[OfferWallSucceedEvent]: " + std::to_string(points));
  // Each point is worth one coin.
  Credit(points, "the offer wall");
}

void PluginsBinding::Initialize() {
  engine::Debug::Log("[TARVO] Initialize");
  // The lookup is passed in as a function, so ApplyRemoteParameters can be fed from any source of
  // key and text.
  ApplyRemoteParameters([](std::string_view key) { return PluginManager::GetRemoteParameter(key); });
}

// Reads every remote parameter in one pass. Orders and price lists are replaced by whatever comes,
// single numbers fall back to a fixed value when unreadable, and pack capacities and share texts
// keep their old value.
void PluginsBinding::ApplyRemoteParameters(const std::function<std::string(std::string_view)>& remote) {
  vehiclesOrder = remote("VEHICLES_ORDER");
  locationsOrder = remote("LOCATIONS_ORDER");
  freeCoinsOrder = remote("FREE_COINS_ORDER");
  locationsPrices = Prices(remote("PRICES_LOCATIONS"));
  vehiclesPrices = Prices(remote("PRICES_VEHICLES"));
  timeOffersPrices = Prices(remote("PRICES_TIME_OFFERS"));
  colorsPrices = Prices(remote("PRICES_COLORS"));
  upgradesPrices = Prices(remote("PRICES_UPGRADES"));
  vehicleUpgradesPrices = Prices(remote("PRICES_VEHICLE_UPGRADES"));
  wheelsPrices = Prices(remote("PRICES_WHEELS"));
  // One capacity per coin-pack label; any part that does not parse keeps them all.
  {
    // Kept in a named variable because the parts below are views into it.
    const std::string text = remote("COINS_PACKS_CAPACITY");
    const std::vector<std::string_view> parts = Split(text);
    // Values are read into a copy, so an error halfway changes nothing. With three labels, "10,20"
    // fails at the third and keeps all old capacities; values beyond the labels are ignored.
    std::array<int, kProductCount> read = coinsPacksCapacity;
    std::string error;
    for (std::size_t index = 0; index < coinsPackText.size() && error.empty(); ++index) {
      if (index >= parts.size() || index >= read.size()) {
        error = "COINS_PACKS_CAPACITY has fewer values than coin packs";
      } else if (const std::optional<int> value = ParseInt(parts[index])) {
        read[index] = *value;
      } else {
        error = "COINS_PACKS_CAPACITY value \"" + std::string(parts[index]) + "\" is not an integer";
      }
    }
    if (error.empty()) coinsPacksCapacity = read;
    else engine::Debug::Log("Info: " + error);
  }
  crashProtectionPrice = ParseInt(remote("CRASH_PROTECTION_PRICE")).value_or(1000);
  // The fallback is 500, not the 50 that ResetForTests sets, so even a pass without a readable
  // value can change the amount.
  videoVariantCoinsAmount = ParseInt(remote("VIDEO_VARIANT_COINS_AMOUNT")).value_or(500);
  rateMeCoinsAmount = ParseInt(remote("RATE_ME_COINS_AMOUNT")).value_or(1000);
  gameOverProtectionMaxViews = ParseInt(remote("GOP_MAX_VIEWS")).value_or(3);
  gameOverProtectionInterval = ParseInt(remote("GOP_INTERVAL")).value_or(1);
  // Starts the countdown on the first pass only; a later pass changes the interval without
  // disturbing a countdown under way.
  if (gameOverProtectionID == -1) gameOverProtectionID = gameOverProtectionInterval;
  // A tenth of the level, at least -0.9 (so the factor stays positive) and without an upper
  // bound.
  if (const std::optional<float> level = ParseFloat(remote("DIFFICULTY_LEVEL"))) {
    // A level of 5 gives 1.5, and -20 is held at -0.9 and gives 0.1.
    difficultLevelFactore = 1.0f + std::max(*level / 10.0f, -0.9f);
  } else {
    difficultLevelFactore = 1.0f;
  }
  if (const std::optional<int> perElement = ParseInt(remote("ENEMIES_ON_TRACK_ELEMENT"))) {
    // The inner max keeps the upper bound from falling below 2, because std::clamp is undefined
    // when its bounds cross. A remote 1 becomes 2.
    enemiesOnTrackElement = std::clamp(*perElement, 2, std::max(2, Conf::levelsMaxEnemiesOnTrack));
  } else {
    enemiesOnTrackElement = 4;
  }
  // The configured minimum follows the value just chosen, whether remote or fallback, and the
  // total below is handled the same way.
  Conf::levelsMinEnemiesOnTrack = enemiesOnTrackElement;
  if (const std::optional<int> total = ParseInt(remote("ENEMIES_TOTAL_ON_TRACK"))) {
    enemiesTotalOnTrack = std::clamp(*total, 10, std::max(10, Conf::levelsMaxEnemyNumber));
  } else {
    enemiesTotalOnTrack = 20;
  }
  Conf::levelsMinEnemyNumber = enemiesTotalOnTrack;
  if (std::string title = remote("SHARE_TITLE"); !title.empty()) shareTitle = std::move(title);
  if (std::string text = remote("SHARE_TEXT"); !text.empty()) shareText = std::move(text);
  videoCoinsAmountReady = coinPricesReady = initialized = true;
  // Comes last because the labels show the capacities read above.
  RefreshCoinPackLabels();
}

void PluginsBinding::InitializeInApp() {
  engine::Debug::Log("[TARVO] InitializeInApp");
  // Emptied first so that a second initialization does not append. The order of kProductIds is
  // what lets GetInAppPrice look prices up by product index.
  productPrice.clear();
  for (const char* id : kProductIds) productPrice.push_back(PluginManager::GetInappPrice(id));
  inAppPricesReady = true;
}

}  // namespace game
