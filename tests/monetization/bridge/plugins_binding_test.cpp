/*
 * Checks the component that joins the game to its shop, video ads, rating prompt and remote
 * parameters. Requests go from the game through `PluginsBinding`; answers come back through the
 * static events of `PluginManager`, which the tests raise by hand because the facade itself
 * answers purchases alone, and with a failure. The effects are then read from the coin wallet, the
 * saved settings, the sounds, the boards and the log. Much of this state is static, and `Step()`
 * drives the frames in which components start and unanswered requests expire.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/monetization/bridge/plugin_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/monetization/bridge/show_ad_on_start.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/boards/choose_level.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/counters/small_widgets.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/touchui/touch_observer.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using Product = game::PluginsBinding::ProductType;
using Variant = game::PluginsBinding::VideoVariant;
using PM = game::PluginManager;

// Creates the bridge for each test and the wallet and sound objects on demand, so a test can also
// run without them. The pointers do not own anything: the objects belong to the engine.
class Bridge : public testing_support::SceneFixture {
 protected:
  Bridge() {
    testing_support::ResetGameStatics();
    bridge = engine::GameObject::Create("PluginsBinding")->AddComponent<game::PluginsBinding>();
  }
  ~Bridge() override {
    // The engine goes first, so whatever the scene's objects change in the static state while
    // being destroyed is cleared by the reset that follows.
    engine_.reset();
    testing_support::ResetGameStatics();
  }
  game::CoinsManager& Wallet() {
    // Later calls return the same wallet, so a test and its helpers look at one balance.
    if (!wallet) wallet = engine::GameObject::Create("Wallet")->AddComponent<game::CoinsManager>();
    return *wallet;
  }
  game::SoundController& Sound() {
    if (!sound) sound = engine::GameObject::Create("Sound")->AddComponent<game::SoundController>();
    return *sound;
  }
  // The coin-pack labels of the coin shop, one per pack.
  void WithCoinPackLabels() {
    // The labels are added in pack order, so a label's index is also its index in
    // `coinsPacksCapacity`.
    for (int pack = 0; pack < game::PluginsBinding::kCoinPackCount; ++pack)
      bridge->coinsPackText.emplace_back(
          engine::GameObject::Create("Pack" + std::to_string(pack))->AddComponent<engine::SpriteFont>());
  }
  game::MenuBoardSliding* Board(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<game::MenuBoardSliding>();
  }

  game::PluginsBinding* bridge = nullptr;
  game::CoinsManager* wallet = nullptr;
  game::SoundController* sound = nullptr;
};

TEST_F(Bridge, TheCoinMultiplierDependsOnTheSceneAndTheDoubleRewardsVideo) {
  struct Row {
    game::SceneType scene;
    bool doubled;
    int multiplier;
  };
  // Doubling multiplies the scene's own factor: 2 becomes 4 in the menu and 4 becomes 8 in
  // `Game4`.
  const Row rows[] = {
      {game::SceneType::Game2, false, 2},
      {game::SceneType::Game4, false, 4},
      {game::SceneType::Menu, true, 4},
      {game::SceneType::Game4, true, 8},
  };
  for (const Row& row : rows) {
    game::LoadingSettings::acctualScene = row.scene;
    bridge->doubleYourCoinsForVideoAd = row.doubled;
    EXPECT_EQ(bridge->GetCoinsMultiplier(), row.multiplier);
  }
  EXPECT_TRUE(bridge->CanUseMph());
  EXPECT_EQ(bridge->GetRegion(), "US");
}

TEST_F(Bridge, ItTakesThePartsTablesAndRecordsWhatTheInertFacadeWouldReceive) {
  EXPECT_STREQ(game::PluginsBinding::ProductId(Product::UnlockAllLevels), "inapp_UnlockAllLevels");
  EXPECT_EQ(game::PluginsBinding::ProductOfId("inapp_Vehicle5"), Product::Vehicle5);
  // An unknown id gives an empty optional, so a caller can tell it from a real product.
  EXPECT_EQ(game::PluginsBinding::ProductOfId("inapp_Unknown"), std::nullopt);
  EXPECT_STREQ(game::PluginsBinding::LeaderboardName(game::LeaderboardType::TimeTrial), "leaderboardID_TimeTrial");
  EXPECT_EQ(game::PluginsBinding::coinsPacksCapacity[4], 950000);
  EXPECT_EQ(game::PluginsBinding::coinsPacksCapacity[5], 0);
  EXPECT_EQ(bridge->CrashProtectionPrice(), 1000);
  EXPECT_EQ(bridge->VehiclesOrder(), "1,2,3,4");
  // No remote parameters have been applied yet, so the difficulty factor is neutral and the price
  // list is empty.
  EXPECT_FLOAT_EQ(bridge->DifficultLevelPercet(), 1.0f);
  EXPECT_TRUE(bridge->LocationsPrices().empty());
  EXPECT_EQ(bridge->GetInAppPrice(Product::SmallCoinsPack), "");

  bridge->HideBanner();
  bridge->ReportToLeaderboard(game::LeaderboardType::TimeTrial, 42);
  bridge->UnlockLocation(game::SceneType::Game4);  // only the first three tracks
  bridge->UnlockLocation(game::SceneType::Game2);
  EXPECT_EQ(bridge->HideBannerCount(), 1);
  EXPECT_EQ(bridge->LastLeaderboard(), game::LeaderboardType::TimeTrial);
  EXPECT_EQ(bridge->LastLeaderboardResult(), 42);
  // Two unlock requests were made, but the one for `Game4` is not recorded.
  EXPECT_EQ(bridge->Calls("UnlockLocation"), 1);
  EXPECT_EQ(game::PluginsBinding::Instance(), bridge);
}

TEST_F(Bridge, AMissingBridgeIsLoggedOnEachLookup) {
  engine::Destroy(&bridge->GetGameObject());
  // The step lets the destruction take effect before the lookups begin.
  Step();
  EXPECT_EQ(game::PluginsBinding::Instance(), nullptr);
  EXPECT_EQ(game::PluginsBinding::Instance(), nullptr);
  int errors = 0;
  // The lines are counted because a plain search could not tell one message from two.
  for (const engine::LogLine& line : log.Lines())
    if (line.level == engine::LogLevel::Error && line.text == "PluginsBinding not found!") ++errors;
  EXPECT_EQ(errors, 2);
}

TEST_F(Bridge, TheContinueOfferRulesCountViewsAndFollowTheInterval) {
  std::vector<bool> views;
  // Asking also counts as a view: the first three asks are within the limit and the fourth is not.
  for (int i = 0; i < 4; ++i) views.push_back(bridge->MaxGameOverProtectionViewsAchieved());
  EXPECT_EQ(views, (std::vector<bool>{true, true, true, false}));
  // With the values in force (interval 1, id -1) the offer may always show.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bridge->CanShowGameOverProtection());
  // With an interval of 3 and the id starting at 3: the first ask, then every third.
  game::PluginsBinding::gameOverProtectionInterval = 3;
  // Starting the id at the interval makes the first ask succeed; the next successes are asks 4 and
  // 7.
  game::PluginsBinding::gameOverProtectionID = 3;
  std::vector<bool> shows;
  for (int i = 0; i < 7; ++i) shows.push_back(bridge->CanShowGameOverProtection());
  EXPECT_EQ(shows, (std::vector<bool>{true, false, false, true, false, false, true}));
  // An interval of zero turns the offer off.
  game::PluginsBinding::gameOverProtectionInterval = 0;
  EXPECT_FALSE(bridge->CanShowGameOverProtection());
}

// No store exists: every purchase fails before the request returns, and nothing is granted.
TEST_F(Bridge, APurchaseFailsAtOnceAndGrantsNothing) {
  game::CoinsManager& coins = Wallet();
  game::SoundController& effects = Sound();
  WithCoinPackLabels();
  // One frame lets the new components start before the bridge uses them.
  Step();
  const int before = coins.coinsAmount;
  std::vector<Product> failed;
  int succeeded = 0;
  bridge->PurchaseFailedEvent.Add([&](Product product) { failed.push_back(product); });
  bridge->PurchaseSuccessfulEvent.Add([&](Product) { ++succeeded; });
  for (Product product : {Product::BigCoinsPack, Product::UnlockAll, Product::GameOverProtection, Product::UnlockAllLevels}) {
    bridge->PurchaseProduct(product);
    // No frame is stepped between the request and this check, so the failure must arrive inside
    // `PurchaseProduct`. The assertion also guards `back()`, which needs a non-empty vector.
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.back(), product);
  }
  EXPECT_EQ(failed.size(), 4u);
  EXPECT_EQ(succeeded, 0);
  EXPECT_EQ(coins.coinsAmount, before);
  // Level 3 stays locked although `UnlockAll` was among the products asked for.
  EXPECT_FALSE(game::ChooseLevel::IsUnlocked(3));
  EXPECT_EQ(effects.PlayedCount(game::SoundController::SoundType::InAppFail), 4);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[PurchaseProduct]: BigCoinsPack"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[PurchaseFail]: inapp_BigCoinsPack"));
}

TEST_F(Bridge, TestModeCreditsCoinPacksWithoutAnEvent) {
  game::CoinsManager& coins = Wallet();
  bridge->TEST_MODE = true;
  int events = 0;
  bridge->PurchaseFailedEvent.Add([&](Product) { ++events; });
  bridge->PurchaseSuccessfulEvent.Add([&](Product) { ++events; });
  const int before = coins.coinsAmount;
  bridge->PurchaseProduct(Product::BigCoinsPack);
  // Test mode skips the store and credits the pack directly. The new balance is also saved, and
  // the default of -1 in the next check would reveal a missing entry.
  EXPECT_EQ(coins.coinsAmount, before + 400000);
  EXPECT_EQ(engine::Settings::GetInt("my_coins", -1), before + 400000);
  bridge->PurchaseProduct(Product::UnlockAllLevels);  // not a coin pack: nothing
  EXPECT_EQ(coins.coinsAmount, before + 400000);
  EXPECT_EQ(events, 0);
}

// A store's success answer, as the facade would raise it: coin packs with a label credit their
// capacity, "inapp_UnlockAll" alone unlocks the level chooser, every product raises the event.
TEST_F(Bridge, ASuccessAnswerCreditsPacksUnlocksLevelsAndRaisesTheEvent) {
  game::CoinsManager& coins = Wallet();
  game::SoundController& effects = Sound();
  WithCoinPackLabels();
  Step();
  // The label shows the capacity with thousands separators, and index 3 is the pack that
  // `BigCoinsPack` pays out.
  EXPECT_EQ(bridge->coinsPackText[3]->text, "400,000");
  std::vector<Product> raised;
  bridge->PurchaseSuccessfulEvent.Add([&](Product product) {
    raised.push_back(product);
    // This runs for each of the three products; it holds throughout because the two unlock
    // products add no coins.
    EXPECT_EQ(coins.coinsAmount, 400000);  // credited before the event
  });
  PM::OnPurchaseSucesfull("inapp_BigCoinsPack");
  EXPECT_EQ(engine::Settings::GetInt("my_coins", -1), 400000);
  PM::OnPurchaseSucesfull("inapp_UnlockAllLevels");
  EXPECT_FALSE(game::ChooseLevel::IsUnlocked(3));
  PM::OnPurchaseSucesfull("inapp_UnlockAll");
  EXPECT_TRUE(game::ChooseLevel::IsUnlocked(3));
  EXPECT_EQ(raised, (std::vector<Product>{Product::BigCoinsPack, Product::UnlockAllLevels, Product::UnlockAll}));
  EXPECT_EQ(effects.PlayedCount(game::SoundController::SoundType::InAppSuccesful), 3);

  // Its fifteen subscriptions end with it.
  engine::Destroy(&bridge->GetGameObject());
  Step();
  PM::OnPurchaseSucesfull("inapp_BigCoinsPack");
  PM::OnEarnPointsByOfferWall(10);
  // With the subscriptions still alive, the two answers above would have brought the balance to
  // 800010.
  EXPECT_EQ(coins.coinsAmount, 400000);
}

// The facade never answers a video request: it fails at the end of the frame, giving back the
// sound and the time scale, clearing the request and showing the no-content board.
TEST_F(Bridge, AnUnansweredVideoFailsAtTheEndOfTheFrame) {
  game::MenuBoardSliding* noContent = Board("NoContent");
  bridge->noContentBoard = noContent;
  auto* caption = engine::GameObject::Create("Caption")->AddComponent<game::NoContentTextController>();
  caption->noContentText = engine::GameObject::Create("NoVideo");
  caption->canceledText = engine::GameObject::Create("Canceled");
  Step();
  // A scale other than 1 shows that the earlier value is restored, not simply reset.
  engine::Time::SetTimeScale(0.8f);
  bridge->ShowVideo(Variant::COINS);
  bridge->ShowVideo(Variant::GAMEOVER);  // ignored while one waits
  EXPECT_TRUE(bridge->waitForVideoResponse);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
  // Time is frozen at this point, so the failure at the end of the frame must not depend on scaled
  // time passing.
  Step();
  EXPECT_FALSE(bridge->waitForVideoResponse);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.8f);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
  EXPECT_TRUE(noContent->boardActive);
  EXPECT_TRUE(caption->noContentText->ActiveSelf());
  EXPECT_FALSE(caption->canceledText->ActiveSelf());
  // The `GAMEOVER` request made during the wait left no entry.
  EXPECT_EQ(bridge->VideoRequests(), (std::vector<Variant>{Variant::COINS}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[ShowVideo]: COINS"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[VideoFailWathchingEvent]"));
  // A new request may follow.
  bridge->ShowVideo(Variant::DOUBLEREWARDS);
  // The second entry proves that the failure freed the bridge for another request.
  EXPECT_EQ(bridge->VideoRequests().size(), 2u);
}

// The facade's answers, as it would raise them: a watched video slides in the video-complete
// board and its button pays by variant; a cancellation shows the cancelled caption.
TEST_F(Bridge, AnsweredVideosPayByVariant) {
  game::CoinsManager& coins = Wallet();
  game::MenuBoardSliding* complete = Board("VideoComplete");
  bridge->videoCompleteBoard = complete;
  auto* caption = engine::GameObject::Create("Caption")->AddComponent<game::NoContentTextController>();
  caption->noContentText = engine::GameObject::Create("NoVideo");
  caption->canceledText = engine::GameObject::Create("Canceled");
  Step();
  struct Row {
    game::SceneType scene;
    Variant variant;
    int coins;
    float timeScale;
    int multiplier;
  };
  // Leaving the reward board in the menu brings back this scale, while in `Game1` the game stays
  // frozen at 0 after the reward.
  game::GameplayState::gameTimeScale = 1.25f;
  const Row rows[] = {
      {game::SceneType::Menu, Variant::COINS, 50, 1.25f, 2},
      {game::SceneType::Game1, Variant::COINS, 50, 0.0f, 2},
      {game::SceneType::Game1, Variant::UNLOCKLEVEL, 0, 0.0f, 2},
      {game::SceneType::Game1, Variant::DOUBLEREWARDS, 0, 0.0f, 4},
  };
  for (const Row& row : rows) {
    game::LoadingSettings::acctualScene = row.scene;
    // The balance carries over from row to row (50, then 100), so each row is measured against its
    // own start.
    const int before = coins.coinsAmount;
    bridge->ShowVideo(row.variant);
    // The 3 only reaches the log line checked at the end; the reward does not follow it, since
    // `COINS` pays 50.
    PM::OnVideoWatchedWithSuccess(3);
    EXPECT_TRUE(complete->boardActive);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
    Step();  // the answer came: no failure at the end of the frame
    // The request stays open after the answer and is closed by `GetVideoReward`, not by the video
    // itself.
    EXPECT_TRUE(bridge->waitForVideoResponse);
    bridge->GetVideoReward();
    EXPECT_FALSE(bridge->waitForVideoResponse);
    EXPECT_FALSE(complete->boardActive);
    EXPECT_EQ(coins.coinsAmount - before, row.coins);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), row.timeScale);
    // `DOUBLEREWARDS` pays no coins but raises the multiplier from 2 to 4.
    EXPECT_EQ(bridge->GetCoinsMultiplier(), row.multiplier);
  }
  bridge->ShowVideo(Variant::COINS);
  PM::OnVideoWatchingCancelled();
  EXPECT_FALSE(bridge->waitForVideoResponse);
  EXPECT_TRUE(caption->canceledText->ActiveSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[VideoWatchedWithSuccessEvent]: 3"));
}

TEST_F(Bridge, RatingGivesTouchesBackAndPaysOncePerInstallation) {
  auto* touches = engine::GameObject::Create("Touches")->AddComponent<game::TouchObserver>();
  game::CoinsManager& coins = Wallet();
  Step();
  bridge->RateMe();
  EXPECT_TRUE(touches->touchesDisabled);
  // Touches are switched off as soon as the rating is asked for, so without a prompt this frame
  // has to give them back.
  Step();  // no prompt opened
  EXPECT_FALSE(touches->touchesDisabled);

  // A prompt that opens keeps touches off until it answers.
  bridge->RateMe();
  // The opening must be announced before the frame ends, or the step would switch touches on
  // again.
  PM::OnRateThisAppWasOpen();
  Step();
  EXPECT_TRUE(touches->touchesDisabled);
  PM::OnRateThisAppSuccess();
  EXPECT_FALSE(touches->touchesDisabled);
  EXPECT_EQ(coins.coinsAmount, 50);
  // The reward is marked as paid in the saved settings, and the second success leaves the balance
  // at 50.
  EXPECT_EQ(engine::Settings::GetInt("RTASE", 0), 1);
  PM::OnRateThisAppSuccess();
  EXPECT_EQ(coins.coinsAmount, 50);

  PM::OnEarnPointsByOfferWall(30);
  // The offer wall adds its points to the 50 from the rating, and the sum is saved at once.
  EXPECT_EQ(coins.coinsAmount, 80);
  EXPECT_EQ(engine::Settings::GetInt("my_coins", -1), 80);
  PM::OnDisableAllTouches();
  EXPECT_TRUE(touches->touchesDisabled);
  PM::OnEnableAllTouches();
  EXPECT_FALSE(touches->touchesDisabled);
}

// The ready handler's reading of the remote parameters (the inert facade never raises it).
TEST_F(Bridge, TheReadyHandlerReadsRemoteParametersWithTheirFallbacks) {
  WithCoinPackLabels();
  Step();
  // These upper limits are set first because the minimums read from the remote parameters are held
  // against them.
  game::Conf::levelsMaxEnemiesOnTrack = 6;
  game::Conf::levelsMaxEnemyNumber = 40;
  struct Row {
    std::string difficulty;
    float factor;
  };
  // Clamped at -0.9 from below only: the factor stays positive.
  for (const Row& row : {Row{"", 1.0f}, Row{"5", 1.5f}, Row{"-50", 0.1f}, Row{"300", 31.0f}, Row{"abc", 1.0f}}) {
    std::map<std::string, std::string> remote{{"DIFFICULTY_LEVEL", row.difficulty},
                                              {"PRICES_WHEELS", "10,x,30"},
                                              {"COINS_PACKS_CAPACITY", "1,2,3,4,5"},
                                              {"ENEMIES_ON_TRACK_ELEMENT", "9"},
                                              {"GOP_INTERVAL", "2"}};
    // A key that is not in the map yields an empty string, which the bridge treats as a parameter
    // not given.
    bridge->ApplyRemoteParameters([&](std::string_view key) { return remote[std::string(key)]; });
    // The factor is 1 plus a tenth of the value: "5" gives 1.5 and "300" gives 31. "-50" would add
    // -5, is held at -0.9 and gives 0.1. Empty or unreadable text leaves 1.
    EXPECT_FLOAT_EQ(bridge->DifficultLevelPercet(), row.factor) << row.difficulty;
  }
  // An entry that is not a number becomes -1 in its place, so the prices after it keep their
  // positions.
  EXPECT_EQ(bridge->WheelsPrices(), (std::vector<int>{10, -1, 30}));
  EXPECT_EQ(game::PluginsBinding::coinsPacksCapacity[4], 5);
  EXPECT_EQ(bridge->coinsPackText[4]->text, "5");
  // The remote value 9 is cut down to the maximum of 6 set above.
  EXPECT_EQ(game::Conf::levelsMinEnemiesOnTrack, 6);
  // The id starts at the new interval, so the first offer can show without waiting.
  EXPECT_EQ(game::PluginsBinding::gameOverProtectionID, 2);
  EXPECT_TRUE(game::PluginsBinding::initialized);

  // Nothing given: the fallbacks; a capacity that does not parse keeps them all.
  bridge->ApplyRemoteParameters([](std::string_view key) { return key == "COINS_PACKS_CAPACITY" ? "7,8" : ""; });
  // These fallbacks take effect once the handler has run; the tests that never run it see 50 for
  // both rewards.
  EXPECT_EQ(bridge->GetVideoCoinsAmount(), 500);
  EXPECT_EQ(bridge->GetRateMeCoinsAmount(), 1000);
  EXPECT_EQ(game::Conf::levelsMinEnemiesOnTrack, 4);
  EXPECT_EQ(game::Conf::levelsMinEnemyNumber, 20);
  EXPECT_EQ(bridge->VehiclesOrder(), "");
  EXPECT_EQ(bridge->shareTitle, "The best Free Racing Game on Appstore!");
  // The 1 comes from the first pass; the two-entry list "7,8" replaced nothing, not even its own
  // positions.
  EXPECT_EQ(game::PluginsBinding::coinsPacksCapacity[0], 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Info: "));
}

TEST(PluginManager, TheFacadeIsInertExceptForThePurchaseAnswer) {
  // There is no fixture here, so the facade's static state is reset by hand at both ends of the
  // test.
  game::PluginManager::ResetForTests();
  std::vector<std::string> failed;
  const engine::SubscriptionId id = PM::PurchaseInappFailEvent.Add([&](const std::string& key) { failed.push_back(key); });
  PM::BuyInapp("x");
  EXPECT_EQ(failed, (std::vector<std::string>{"x"}));
  PM::PurchaseInappFailEvent.Remove(id);
  PM::BuyInapp("y");  // without subscribers nothing happens
  EXPECT_EQ(failed.size(), 1u);

  int ready = 0;
  PM::PluginManagerIsReadyEvent.Add([&] { ++ready; });
  PM::StartPluginManager();
  EXPECT_TRUE(PM::IsPluginManagerReady());
  // Starting the manager sets the ready flag but does not raise the ready event.
  EXPECT_EQ(ready, 0);
  EXPECT_EQ(PM::GetRemoteParameter("VEHICLES_ORDER"), "");
  // A non-empty start value shows that the call clears the symbol when there is no price.
  std::string symbol = "$";
  EXPECT_EQ(PM::GetInappPrice("inapp_UnlockAll", symbol), "");
  EXPECT_EQ(symbol, "");
  const game::PMXmlValue* value = nullptr;
  EXPECT_FALSE(PM::TryGetRemoteStructure("key", "type", value));

  int launches = 0;
  PM::LaunchAfterNotificationEvent.Add([&] { ++launches; });
  // The weights 1 and 10 tell the handlers apart: a total of 11 means one notification call raised
  // both events once.
  PM::LaunchAfterLocalNotificationEvent.Add([&] { launches += 10; });
  PM::OnLaunchAfterNotification();
  EXPECT_EQ(launches, 11);
  game::PluginManager::ResetForTests();
}

TEST_F(Bridge, TheStartUpCompanionAsksForTheMenuAdAndTheBanner) {
  engine::GameObject::Create("Start")->AddComponent<game::ShowAdOnStart>();
  Step();
  EXPECT_EQ(bridge->Calls("ShowMainMenuAd"), 1);
  EXPECT_EQ(bridge->Calls("ShowBanner"), 1);
  // Sixty further frames add no request, so the banner is asked for once and not per frame.
  Step(60);
  EXPECT_EQ(bridge->Calls("ShowBanner"), 1);
}

}  // namespace
