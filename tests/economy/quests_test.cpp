/*
 * Drives quests, the window that offers them and the no-damage checker through one shared event
 * channel, then checks progress, stored flags, payouts and slot contents. Quests are registered as
 * assets first and then handed to a window whose slots are wired before it wakes. From there a
 * test raises the channel, claims or steps frames, and reads the outcome from the quest, the
 * settings or the log. Quest state is stored under keys built from saveKey, so settings written
 * before registration act as the save of an earlier session.
 */
#include <memory>
#include <string>
#include <vector>

#include "economy/economy_fixture.hpp"
#include "src/economy/quests/no_damage_checker.hpp"
#include "src/economy/quests/quest.hpp"
#include "src/economy/quests/quest_display.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/quests/quests_window.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"

namespace {

using economy_testing::EconomyFixture;
using game::Quests::Quest;
using game::Quests::UI::QuestDisplay;
using game::Quests::UI::QuestsWindow;

class QuestsTest : public EconomyFixture {
 protected:
  // A quest registered as an asset (its load reads its stored flags).
  template <typename T = Quest>
  T& MakeQuest(const std::string& key, int objective, bool cumulative = true, bool repeatable = true) {
    // Every field is set before RegisterAsset, because registration enables the asset and the
    // stored flags are looked up under saveKey at that moment.
    auto quest = std::make_shared<T>(key);
    quest->saveKey = key;
    quest->description = "Reach {0}";
    quest->eventTracker = &channel;
    quest->objective = objective;
    quest->cumulativeObjective = cumulative;
    quest->repeatable = repeatable;
    quest->reward = 10;
    // The registry keeps the shared pointer, which is what keeps the returned reference valid once
    // the local one is gone.
    Host().GetResources().RegisterAsset("Quests/" + key, quest);
    return *quest;
  }

  // A window with `slots` slots over the quests made so far.
  QuestsWindow& MakeWindow(int slots, std::vector<Quest*> quests, Quest* first, game::Quests::AdQuest* ad) {
    engine::Engine::Construction construction(Host());  // wired before the window wakes
    engine::GameObject* panel = engine::GameObject::Create("Quests");
    panel->AddComponent<engine::CanvasGroup>();
    auto* window = panel->AddComponent<QuestsWindow>();
    window->allQuests = std::move(quests);
    window->firstQuest = first;
    window->adQuest = ad;
    for (int i = 0; i < slots; ++i) {
      engine::GameObject* slot = engine::GameObject::Create("Slot" + std::to_string(i));
      slot->GetTransform().SetParent(&panel->GetTransform());
      auto* display = slot->AddComponent<QuestDisplay>();
      display->button = slot->AddComponent<engine::Button>();
      display->progress = engine::GameObject::Create("Progress")->AddComponent<engine::Text>();
      // Displays are added in slot order, so index i belongs to the object named "Slot" + i, the
      // name the log messages quote.
      window->questDisplays.emplace_back(display);
    }
    return *window;
  }
  // No range check: i must be below the slot count given to MakeWindow.
  QuestDisplay& Slot(QuestsWindow& window, int i) { return *window.questDisplays[static_cast<std::size_t>(i)].Get(); }

  // All quests made here listen to this one channel, so a single Invoke reaches each quest that is
  // tracking at that moment.
  game::Quests::Event channel{"Overtaken"};
};

TEST_F(QuestsTest, ProgressAddsOrKeepsTheLargestValue) {
  Quest& best = MakeQuest("best", 3, /*cumulative=*/false);
  Quest& sum = MakeQuest("sum", 3);
  best.Begin();
  sum.Begin();
  // The largest value comes in the middle, so the trailing 1 shows that a smaller value does not
  // replace it. The sum is 2 + 5 + 1 = 8; both results pass the objective of 3.
  for (int value : {2, 5, 1}) channel.Invoke(value);
  EXPECT_EQ(best.Progress(), 5);
  EXPECT_EQ(sum.Progress(), 8);  // counts on past the objective until claimed
  EXPECT_EQ(engine::Settings::GetInt("quest_progress_sum"), 8);
  // The flags are stored as the words "True" and "False", not as numbers.
  EXPECT_EQ(engine::Settings::GetString("quest_active_sum"), "True");
  EXPECT_EQ(sum.ProgressDescription(), "8/3");
  EXPECT_EQ(sum.Description(), "Reach 3");
}

TEST_F(QuestsTest, AClaimPaysAndANonRepeatableQuestIsDoneForGood) {
  Quest& once = MakeQuest("once", 1, true, /*repeatable=*/false);
  once.Begin();
  channel.Invoke(1);
  once.ClaimReward(nullptr);
  EXPECT_EQ(game::Values::diamonds.Value(), 10);
  EXPECT_EQ(engine::Settings::GetString("quest_done_once"), "True");
  EXPECT_EQ(engine::Settings::GetString("quest_active_once"), "False");
  // A quest still listening would count this and reach 2.
  channel.Invoke(1);
  EXPECT_EQ(once.Progress(), 1);  // no longer tracking
}

TEST_F(QuestsTest, AQuestCompletedAtStartContinuesWithoutTracking) {
  // Must be written before MakeQuest, since registration is what reads it.
  engine::Settings::SetString("quest_active_done", "TRUE");  // read case-insensitively
  engine::Settings::SetInt("quest_progress_done", 4);
  Quest& quest = MakeQuest("done", 4);
  ASSERT_TRUE(quest.IsActive());
  // The stored progress of 4 already meets the objective of 4, so Continue does not listen to the
  // channel. Had it done so, the cumulative quest would go on to 4 + 3 = 7.
  quest.Continue();
  channel.Invoke(3);
  EXPECT_EQ(quest.Progress(), 4);
}

TEST_F(QuestsTest, NewGamesOfferTheFirstQuestThenTheAdQuestThenRandomOnes) {
  Quest& first = MakeQuest("first", 1);
  auto& ad = MakeQuest<game::Quests::AdQuest>("ad", 0);
  std::vector<Quest*> pool;
  for (int i = 0; i < 4; ++i) pool.push_back(&MakeQuest("q" + std::to_string(i), 2));
  std::vector<Quest*> all = pool;
  // The first quest is in the full list too, so finding the third slot's quest in pool shows that
  // the random pick passed over the one already on offer.
  all.push_back(&first);
  QuestsWindow& window = MakeWindow(3, all, &first, &ad);
  EXPECT_EQ(Slot(window, 0).BoundQuest(), &first);
  EXPECT_EQ(Slot(window, 1).BoundQuest(), &ad);
  Quest* third = Slot(window, 2).BoundQuest();
  ASSERT_NE(third, nullptr);
  EXPECT_NE(std::find(pool.begin(), pool.end(), third), pool.end());
  EXPECT_TRUE(third->IsActive());
  // The engine's seeded generator makes the pick repeatable.
  const std::string picked = third->saveKey;
  // The pick repeats only from an equal starting state. Listeners left by the first session's
  // quests are dropped and the active flags deleted, so no quest comes back as already running;
  // the same keys are then registered in the same order.
  Restart();
  channel.Invoked.Clear();
  for (const char* key : {"first", "ad", "q0", "q1", "q2", "q3"}) {
    engine::Settings::DeleteKey(std::string("quest_active_") + key);
  }
  Quest& first2 = MakeQuest("first", 1);
  auto& ad2 = MakeQuest<game::Quests::AdQuest>("ad", 0);
  std::vector<Quest*> all2;
  for (int i = 0; i < 4; ++i) all2.push_back(&MakeQuest("q" + std::to_string(i), 2));
  all2.push_back(&first2);
  QuestsWindow& again = MakeWindow(3, all2, &first2, &ad2);
  EXPECT_EQ(Slot(again, 2).BoundQuest()->saveKey, picked);
}

TEST_F(QuestsTest, NoEligibleQuestLeavesTheSlotEmptyUntilTheNextShow) {
  Quest& only = MakeQuest("only", 1, true, /*repeatable=*/false);
  // One quest for two slots: the first slot makes it active, which leaves nothing to offer in the
  // second.
  QuestsWindow& window = MakeWindow(2, {&only}, nullptr, nullptr);
  EXPECT_EQ(Slot(window, 0).BoundQuest(), &only);
  EXPECT_EQ(Slot(window, 1).BoundQuest(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no quest can be offered"));
}

TEST_F(QuestsTest, AClaimWhilePausedShowsANewQuestInTheSameSlotAfterAnimTime) {
  Quest& a = MakeQuest("a", 1);
  Quest& b = MakeQuest("b", 1);
  QuestsWindow& window = MakeWindow(1, {&a, &b}, nullptr, nullptr);
  Quest* shown = Slot(window, 0).BoundQuest();
  ASSERT_NE(shown, nullptr);
  window.Show();
  Step(60);
  // Either quest may be on show; both have an objective of 1, so one raise completes whichever is
  // active.
  channel.Invoke(1);
  window.Show();  // rebinds at once: the claim button turns interactive
  ASSERT_TRUE(Slot(window, 0).button->interactable);
  // Stopped before the click, so the wait for the next quest has to run on unscaled time to end at
  // all.
  engine::Time::SetTimeScale(0.0f);
  Slot(window, 0).OnCLick();
  EXPECT_EQ(game::Values::diamonds.Value(), 10);
  EXPECT_EQ(Slot(window, 0).BoundQuest(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Hide, timescale 0"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnNewQuestRequest, display: Slot0 delay: 0.5"));
  // The delay of 0.5 s is 30 frames at 60 per second: after 29 the slot is still empty, after 31
  // it is filled.
  Step(29);
  EXPECT_EQ(Slot(window, 0).BoundQuest(), nullptr);
  Step(2);
  ASSERT_NE(Slot(window, 0).BoundQuest(), nullptr);
  EXPECT_TRUE(Slot(window, 0).BoundQuest()->IsActive());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ShowNewQuest, display: Slot0"));
}

TEST_F(QuestsTest, TheAdQuestPaysOnlyAfterAWatchedVideo) {
  auto& ad = MakeQuest<game::Quests::AdQuest>("ad", 0);
  // Complete before anything is raised, so it is the video and not progress that holds the reward
  // back.
  EXPECT_TRUE(ad.IsCompleted());
  EXPECT_EQ(ad.ProgressDescription(), "");
  ad.Begin();
  int claimed = 0;
  ad.ClaimReward([&] { ++claimed; });
  // No video source answers in this scene: the request fails and nothing is paid.
  Step(600);
  // The callback, the balance and the active flag must all be untouched: a failed request leaves
  // the quest running.
  EXPECT_EQ(claimed, 0);
  EXPECT_EQ(game::Values::diamonds.Value(), 0);
  EXPECT_TRUE(ad.IsActive());
}

TEST_F(QuestsTest, ANoDamageLevelRaisesItsChannel) {
  int raised = 0;
  // Adds up the values instead of counting calls, so the final 1 also fixes the value that is
  // sent.
  channel.Invoked.Add([&](int value) { raised += value; });
  auto& checker = Make<game::Quests::NoDamageChecker>();
  checker.levelCompleatedWithNoDamage = &channel;
  using Driving = game::PlayerVehicleController;
  // Three completions, one raise: the first has no start before it, the second follows an
  // undamaged run, and the third comes after a collision.
  Driving::OnLevelCompleted.Raise();  // never started
  Driving::OnLevelStarted.Raise();
  Driving::OnLevelCompleted.Raise();
  Driving::OnLevelStarted.Raise();
  Driving::OnVehicleCollision.Raise();
  Driving::OnLevelCompleted.Raise();
  EXPECT_EQ(raised, 1);
}

}  // namespace
