/*
 * Checks the numbers a player sees during a run and after it. When a run ends, GameOverStats
 * multiplies the run's coins, pays them into the CoinsManager wallet, which is also saved under
 * my_coins, and counts its text up over several frames. The payment is done when the end event
 * returns but the text needs more steps, so the tests step before they read the final text. The
 * HUD tests change a source or a setting, step, and read the counter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "boards_fixture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/counters/game_over_stats.hpp"
#include "src/screens/counters/hud_stats.hpp"
#include "src/screens/counters/ratio_bar.hpp"

namespace {

using EndGame = game::GameplayController::EndGameType;

// A finished run's figures: 700 distance coins, 60 high-speed, 35 opposing-lane and 8 close
// overtakes (40), with the total statistics line on the board.
class Statistics : public boards_testing::BoardsFixture {
 protected:
  // Builds what a run's end needs, except the bridge. The distance is worked back from its 700
  // coins, at 90 coins per 1000 units after the 0.278 factor. The other totals pay 3 coins a
  // high-speed second, 3.5 an opposing-lane second and 5 an overtake: 60 + 35 + 40.
  Statistics() {
    engine::GameObject* runObject = engine::GameObject::Create("Gameplay");
    run = runObject->AddComponent<game::GameplayController>();
    score = engine::GameObject::Create("Score")->AddComponent<game::PlayerVehicleControler>();
    score->drivenDistance = 700.0f / 90.0f * 1000.0f / 0.278f;
    score->SetRunTotals({.score = 25356.4f, .highSpeedTime = 20.0f, .opposingLaneTime = 10.0f, .closeOvertakesTotal = 8});
    wallet = engine::GameObject::Create("Wallet")->AddComponent<game::CoinsManager>();
    engine::GameObject* line = engine::GameObject::Create("totalScore");
    stats = line->AddComponent<game::GameOverStats>();
    stats->counter = engine::GameObject::Create("Count", &line->GetTransform())->AddComponent<engine::SpriteFont>();
    stats->coinsCounter = engine::GameObject::Create("Coins", &line->GetTransform())->AddComponent<engine::SpriteFont>();
    stats->coinsMultiplier = engine::GameObject::Create("X", &line->GetTransform())->AddComponent<engine::SpriteFont>();
    Step();
  }
  // Kept out of the constructor because the multiplier depends on it: 835 coins are doubled with
  // the bridge and paid once without it.
  void WithBridge() { bridge = engine::GameObject::Create("Bridge")->AddComponent<game::PluginsBinding>(); }
  // The first step comes before isCounting is read, so a count that starts on the next frame has
  // time to begin. The limit of 600 frames makes an endless count fail the assertion instead of
  // hanging the test.
  void CountToTheEnd() {
    Step();
    for (int i = 0; i < 600 && stats->isCounting; ++i) Step();
    ASSERT_FALSE(stats->isCounting);
  }

  game::GameplayController* run = nullptr;
  game::PlayerVehicleControler* score = nullptr;
  game::GameOverStats* stats = nullptr;
};

TEST_F(Statistics, TheTotalLineGrantsTheRunCoinsTimesTheMultiplierAndTheOtherHalfAfterTheVideo) {
  WithBridge();
  ASSERT_EQ(score->CoinsTotal(), 835);
  // The grant happens inside this call: no frame is stepped before the wallet and the saved value
  // show 835 * 2 = 1670.
  run->eventEndGame.Raise(EndGame::None);
  EXPECT_EQ(wallet->coinsAmount, 1670);
  EXPECT_EQ(engine::Settings::GetInt("my_coins", -1), 1670);
  EXPECT_TRUE(stats->isCounting);
  EXPECT_EQ(stats->coinsCounter->text, "0");
  CountToTheEnd();
  EXPECT_EQ(stats->counter->text, "25,356");
  EXPECT_EQ(stats->coinsCounter->text, "1,670");
  EXPECT_EQ(stats->coinsMultiplier->text, "X2");
  // The double-rewards video: the multiplier doubles, the line counts to 3340 and grants 1670 more.
  bridge->videoVariant = game::PluginsBinding::VideoVariant::DOUBLEREWARDS;
  bridge->gameOverStats = {stats};
  // Only the difference is paid: the multiplier goes from 2 to 4, the total from 1670 to 3340, and
  // the wallet gets the missing 1670.
  bridge->GetVideoReward();
  EXPECT_EQ(wallet->coinsAmount, 3340);
  CountToTheEnd();
  EXPECT_EQ(stats->coinsCounter->text, "3,340");
  EXPECT_EQ(stats->coinsMultiplier->text, "X4");
  EXPECT_EQ(stats->CoinsGranted(), 3340);
}

// The grant and the other saves of the run's end reach the store together.
TEST_F(Statistics, TheEndOfARunSavesInOneWriteGroup) {
  WithBridge();
  bool grouped = false;
  // The flag is sampled while the wallet changes, because the group is closed again once GoToMenu
  // returns. It starts out false, so a wallet that never changes fails the test too.
  wallet->eventCoinsAmountChanged.Add([&] { grouped = Host().GetSettings().InWriteGroup(); });
  run->GoToMenu();
  EXPECT_TRUE(grouped);
  EXPECT_FALSE(Host().GetSettings().InWriteGroup());
  EXPECT_EQ(engine::Settings::GetInt("my_coins", -1), 1670);
}

TEST_F(Statistics, ARunsCoinsAreGrantedOnceOverTwoEnds) {
  WithBridge();
  run->eventEndGame.Raise(EndGame::EndRace);
  CountToTheEnd();
  run->eventEndGame.Raise(EndGame::None);
  CountToTheEnd();
  EXPECT_EQ(wallet->coinsAmount, 1670);
  EXPECT_EQ(stats->coinsCounter->text, "1,670");  // the line still counts again
}

TEST_F(Statistics, WithoutTheBridgeTheMultiplierIsOneAndTheMissingBridgeIsLogged) {
  run->eventEndGame.Raise(EndGame::None);
  EXPECT_EQ(wallet->coinsAmount, 835);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PluginsBinding not found!"));
  CountToTheEnd();
  EXPECT_EQ(stats->coinsMultiplier->text, "");  // a multiplier of 1 is not counted up
}

class HudCounters : public boards_testing::BoardsFixture {
 protected:
  // The object switched on and off is a child, so hiding it leaves the counter's own object active
  // and able to show it again. The tests call this inside a Construction scope and step after it
  // has closed.
  game::HUDStats* Counter(game::HUDStats::CounterType type) {
    engine::GameObject* object = engine::GameObject::Create("Counter");
    auto* counter = object->AddComponent<game::HUDStats>();
    counter->counterType = type;
    counter->counter = object->AddComponent<engine::SpriteFont>();
    counter->disableWhenCounterIsInactive = engine::GameObject::Create("Shown", &object->GetTransform());
    return counter;
  }
};

TEST_F(HudCounters, SpeedShowsWholeMilesOrKilometresPerHour) {
  game::PlayerVehicleController* bike = nullptr;
  game::HUDStats* speed = nullptr;
  {
    engine::Engine::Construction scene(Host());
    engine::GameObject::Create("Bridge")->AddComponent<game::PluginsBinding>();
    bike = engine::GameObject::Create("Bike")->AddComponent<game::PlayerVehicleController>();
    speed = Counter(game::HUDStats::CounterType::speed);
  }
  Step();
  bike->speed = 62.2f;
  Step();
  EXPECT_EQ(speed->counter->text, "62 MPH");
  speed->speedModifier = game::HUDStats::kKilometresPerMile;
  speed->speedUnit = "KMH";
  Step();
  EXPECT_EQ(speed->counter->text, "100 KMH");
  // The text rounds halves to even, and so does the test whether to rebuild it.
  speed->speedModifier = 1.0f;
  speed->speedUnit = "MPH";
  // Each value must change the text left by the one before. If the rebuild test rounded halves up,
  // 62.5 would be remembered as 63, then 63.0 would look unchanged and the text would stay at 62
  // MPH.
  for (const auto& [value, text] : {std::pair{62.5f, "62 MPH"}, std::pair{63.0f, "63 MPH"}, std::pair{63.5f, "64 MPH"}}) {
    bike->speed = value;
    Step();
    EXPECT_EQ(speed->counter->text, text) << value;
  }
}

TEST_F(HudCounters, CountersFollowASourceThatComesLateOrIsReplaced) {
  game::HUDStats* speed = nullptr;
  game::HUDStats* score = nullptr;
  {
    engine::Engine::Construction scene(Host());
    engine::GameObject::Create("Bridge")->AddComponent<game::PluginsBinding>();
    speed = Counter(game::HUDStats::CounterType::speed);
    score = Counter(game::HUDStats::CounterType::score);
  }
  Step();
  EXPECT_EQ(speed->counter->text, "0 MPH");  // no bike yet
  // A bike placed after the counters started is found on the next frame.
  auto* bike = engine::GameObject::Create("Bike")->AddComponent<game::PlayerVehicleController>();
  bike->speed = 40.0f;
  Step(2);
  EXPECT_EQ(speed->counter->text, "40 MPH");
  // Once it goes, its successor is found and shown.
  engine::Destroy(&bike->GetGameObject());
  // This frame runs with no bike at all, so the counter must let go of the old one before its
  // successor exists.
  Step();
  auto* next = engine::GameObject::Create("Bike2")->AddComponent<game::PlayerVehicleController>();
  next->speed = 71.0f;
  Step(2);
  EXPECT_EQ(speed->counter->text, "71 MPH");
  // The score counter reads no bike: it shows its own source's value throughout.
  EXPECT_EQ(score->counter->text, "0");
}

TEST_F(HudCounters, TimeToEndIsHiddenWithoutATimeLimit) {
  game::HUDStats* left = nullptr;
  {
    engine::Engine::Construction scene(Host());
    engine::GameObject::Create("Gameplay")->AddComponent<game::GameplayController>();
    left = Counter(game::HUDStats::CounterType::timeToEnd);
  }
  game::Conf::durationTimeLevel = -1;
  Step(2);
  EXPECT_FALSE(left->disableWhenCounterIsInactive->ActiveSelf());
  EXPECT_EQ(left->counter->text, "");
  game::Conf::durationTimeLevel = 45;
  // The limit is read again while the run goes on, so one frame is enough to bring back both the
  // child and the text.
  Step();
  EXPECT_TRUE(left->disableWhenCounterIsInactive->ActiveSelf());
  EXPECT_EQ(left->counter->text, "45 SEC");
}

// The bar lights floor(v * segments) + 1 segments, capped at their number: with ten, 0.05 gives 0
// + 1, 0.55 gives 5 + 1, and 1.0 would give 11 but stays at 10.
TEST_F(HudCounters, RatioBarLightsNPlusOneSegmentsFromTheLeft) {
  engine::GameObject* object = engine::GameObject::Create("Bar");
  auto* bar = object->AddComponent<game::RatioBar>();
  for (int i = 0; i < 10; ++i)
    bar->barElements.emplace_back(engine::GameObject::Create("S", &object->GetTransform())->AddComponent<engine::Renderer>());
  bar->barType = game::RatioBar::BarType::Nitro;
  bar->Awake();
  auto lit = [&] {
    int count = 0;
    for (const auto& segment : bar->barElements) count += segment->Enabled() ? 1 : 0;
    return count;
  };
  struct Row {
    float v;
    int lit;
  };
  for (const Row row : {Row{0.05f, 1}, Row{0.55f, 6}, Row{1.0f, 10}}) {
    SCOPED_TRACE(row.v);
    bar->ShowValue(row.v);
    EXPECT_EQ(lit(), row.lit);
  }
  bar->ShowValue(std::numeric_limits<float>::quiet_NaN());  // a zero range: nothing changes
  EXPECT_EQ(lit(), 10);
}

}  // namespace
